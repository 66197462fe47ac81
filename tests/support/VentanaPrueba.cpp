#include "VentanaPrueba.h"

#include "AlmacenSecretos.h"
#include "ApoyoPruebas.h"
#include "PreparacionInterfaz.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QUuid>
#include <QWheelEvent>

bool seMuestra(const QQuickItem *item)
{
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

namespace {
QQuickItem *buscarVisible(QQuickItem *raiz, const std::function<bool(QQuickItem *)> &cumple)
{
    if (!raiz || !raiz->isVisible())
        return nullptr;
    if (cumple(raiz) && seMuestra(raiz))
        return raiz;
    const QList<QQuickItem *> hijos = raiz->childItems();
    for (QQuickItem *hijo : hijos)
        if (QQuickItem *encontrado = buscarVisible(hijo, cumple))
            return encontrado;
    return nullptr;
}

// Whether `item` goes by `nombre`: its own object name, or, for the item a
// popup (menu, dialog, sheet) shows itself on, the popup's. The popup is no
// item: its name is on it alone, and its item is its child object.
bool llamado(const QQuickItem *item, const QString &nombre)
{
    return item->objectName() == nombre
           || (item->inherits("QQuickPopupItem") && item->parent() && item->parent()->objectName() == nombre);
}

// The fixture alive now (one at a time) and the handler that was there
// before it: every warning is still printed, and kept for the test.
QMutex mutexAvisos;
QStringList *avisosVivos = nullptr;
QtMessageHandler manejadorPrevio = nullptr;

// Printed by Qt itself while a PDF preview is shown (no object of the
// program is involved); still printed, not counted. Remove it once it is gone.
bool avisoConocidoDeQt(const QString &mensaje)
{
    return mensaje == QLatin1String("QCoreApplication::postEvent: Unexpected null receiver");
}

void anotarAviso(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    if ((tipo == QtWarningMsg || tipo == QtCriticalMsg) && !avisoConocidoDeQt(mensaje)) {
        QMutexLocker cerrojo(&mutexAvisos);
        if (avisosVivos)
            avisosVivos->append(mensaje);
    }
    if (manejadorPrevio)
        manejadorPrevio(tipo, contexto, mensaje);
}

} // namespace

QQuickItem *primeroQueEmpieza(QQuickItem *raiz, const QString &prefijo)
{
    return buscarVisible(raiz, [&](QQuickItem *i) { return i->objectName().startsWith(prefijo); });
}

void revisarHojaEscritaPregunta(VentanaPrueba &v, const std::function<QQuickItem *()> &abrirHoja,
                                const QString &campo, const QString &cancelar)
{
    auto cerrada = [&] { return v.esperar([&] { return !v.buscar(campo); }); };

    QVERIFY(abrirHoja());
    v.tecla(Qt::Key_Escape);
    QVERIFY(cerrada());
    QVERIFY(!v.buscar(QStringLiteral("botonSeguirEditando")));

    for (const bool conEscape : {true, false}) {
        QQuickItem *c = abrirHoja();
        QVERIFY(c);
        QVERIFY(v.escribirEn(c, QStringLiteral("Ana Ruiz")));
        auto salir = [&] {
            if (conEscape)
                v.tecla(Qt::Key_Escape);
            else
                QVERIFY(v.clic(v.buscar(cancelar)));
        };
        salir();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonSeguirEditando"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("botonSeguirEditando")); }));
        QVERIFY(v.buscar(campo));
        QCOMPARE(v.buscar(campo)->property("text").toString(), QStringLiteral("Ana Ruiz"));
        salir();
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonDescartar"))));
        QVERIFY(cerrada());
    }
}

VentanaPrueba::VentanaPrueba(Cuenta cuenta, MuestraTaller muestra, const QString &servidorAparte) : m_cuenta(cuenta)
{
    {
        QMutexLocker cerrojo(&mutexAvisos);
        avisosVivos = &avisosQml;
    }
    m_manejadorAnterior = qInstallMessageHandler(anotarAviso);
    manejadorPrevio = m_manejadorAnterior;
    if (servidorAparte.isEmpty() && demo.escuchar() == 0)
        qFatal("No se pudo abrir el servidor de demostración");
    cliente = std::make_unique<APIClient>(&red, servidorAparte.isEmpty() ? demo.base() : servidorAparte);
    repo = std::make_unique<ProfilesRepositoryImpl>(std::make_shared<KeychainManager>(
        std::make_unique<AlmacenEnMemoria>(), carpeta.path() + QStringLiteral("/c.json")));
    cliente->setCredentialsProvider([this] { return repo->activeProfile(); });
    // The demo workshop's sample data, as `scripts/run --demo` hands it over.
    if (muestra == MuestraTaller::Con) {
        const QString semilla = carpeta.path() + QStringLiteral("/semilla-taller.json");
        QFile archivoSemilla(semilla);
        if (!archivoSemilla.open(QIODevice::WriteOnly) || archivoSemilla.write(semillaTallerDemo()) < 0)
            qFatal("No se pudo escribir la muestra del taller");
        archivoSemilla.close();
        qputenv("VELOCARA_SEMILLA_TALLER", QFile::encodeName(semilla));
    } else {
        qunsetenv("VELOCARA_SEMILLA_TALLER");
    }
    if (cuenta != Cuenta::Ninguna) {
        const Perfil perfil = agregarCuenta(cuenta);
        repo->setActiveProfile(perfil.id);
    }
    app = std::make_unique<Aplicacion>(*repo, red, *cliente);
    Aplicacion::establecerInstancia(app.get());
}

VentanaPrueba::~VentanaPrueba()
{
    motor.reset();
    Aplicacion::establecerInstancia(nullptr);
    qInstallMessageHandler(m_manejadorAnterior);
    {
        QMutexLocker cerrojo(&mutexAvisos);
        avisosVivos = nullptr;
    }
    // No screen may print a warning: the test that saw one fails here.
    if (!avisosQml.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("Qt avisó durante la prueba:\n") + avisos()), __FILE__, __LINE__);
}

Perfil VentanaPrueba::agregarCuenta(Cuenta cuenta)
{
    Perfil p;
    p.id = QUuid::createUuid();
    switch (cuenta) {
    case Cuenta::Ninguna:
    case Cuenta::Agencia:
        p.nombre = QStringLiteral("Autos Demo Chihuahua");
        p.apiKey = QStringLiteral("demo-key");
        p.apiSecret = QStringLiteral("demo-secret");
        p.empresaId = QStringLiteral("emp-demo");
        p.correo = QStringLiteral("ventas@demo.mx");
        p.tipoCuenta = QStringLiteral("AGENCIA");
        break;
    case Cuenta::Taller:
        p.nombre = QStringLiteral("Taller Demo");
        p.apiKey = QStringLiteral("taller-key");
        p.apiSecret = QStringLiteral("taller-secret");
        p.empresaId = QStringLiteral("taller-demo");
        p.correo = QStringLiteral("taller@demo.mx");
        p.tipoCuenta = QStringLiteral("TALLER");
        break;
    case Cuenta::Socio:
        p.nombre = QStringLiteral("Socio Demo");
        p.apiSecret = QStringLiteral("socio-token-demo");
        p.correo = QStringLiteral("socio@demo.mx");
        p.tipoCuenta = QStringLiteral("SOCIO");
        break;
    }
    repo->save(p);
    if (app)
        app->perfiles()->recargar();
    return p;
}

Perfil VentanaPrueba::agregarOtraAgencia()
{
    Perfil p;
    p.id = QUuid::createUuid();
    p.nombre = QStringLiteral("Seminuevos del Valle");
    p.apiKey = QStringLiteral("demo-key-2");
    p.apiSecret = QStringLiteral("demo-secret");
    p.tipoCuenta = QStringLiteral("AGENCIA");
    repo->save(p);
    if (app)
        app->perfiles()->recargar();
    return p;
}

bool VentanaPrueba::abrir()
{
    prepararInterfaz(*QCoreApplication::instance());
    motor = std::make_unique<QQmlApplicationEngine>();
    motor->addImportPath(QStringLiteral("qrc:/qt/qml"));
    motor->load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
    if (motor->rootObjects().size() != 1)
        return false;
    ventana = qobject_cast<QQuickWindow *>(motor->rootObjects().constFirst());
    if (!ventana)
        return false;
    ventana->show();
    ventana->requestActivate();
    return QTest::qWaitForWindowExposed(ventana) && QTest::qWaitForWindowActive(ventana);
}

QQuickItem *VentanaPrueba::buscarEn(QQuickItem *raiz, const QString &nombre)
{
    return buscarVisible(raiz, [&](QQuickItem *i) { return llamado(i, nombre); });
}

QQuickItem *VentanaPrueba::buscarAunSinTamanoEn(QQuickItem *raiz, const QString &nombre)
{
    if (!raiz || !raiz->isVisible())
        return nullptr;
    if (raiz->objectName() == nombre)
        return raiz;
    for (QQuickItem *hijo : raiz->childItems())
        if (QQuickItem *i = buscarAunSinTamanoEn(hijo, nombre))
            return i;
    return nullptr;
}

QQuickItem *VentanaPrueba::buscarTextoEn(QQuickItem *raiz, const QString &texto)
{
    return buscarVisible(raiz, [&](QQuickItem *i) {
        return i->property("text").toString() == texto || i->property("title").toString() == texto;
    });
}

QQuickItem *VentanaPrueba::buscar(const QString &nombre) const
{
    if (!ventana)
        return nullptr;
    // Popups' items lie under the window's overlay, itself under the content item.
    if (auto *item = ventana->findChild<QQuickItem *>(nombre); seMuestra(item))
        return item;
    return buscarEn(ventana->contentItem(), nombre);
}

QQuickItem *VentanaPrueba::buscarTexto(const QString &texto) const
{
    return ventana ? buscarTextoEn(ventana->contentItem(), texto) : nullptr;
}

QQuickItem *VentanaPrueba::filaEn(QQuickItem *lista, int indice)
{
    QQuickItem *fila = nullptr;
    esperar([&] {
        if (lista)
            QMetaObject::invokeMethod(lista, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, fila), Q_ARG(int, indice));
        return fila != nullptr;
    });
    return fila;
}

QString VentanaPrueba::textoDe(const QString &nombre) const
{
    const QQuickItem *item = buscar(nombre);
    return item ? item->property("text").toString() : QStringLiteral("<no se muestra %1>").arg(nombre);
}

namespace {
QQuickItem *clase(QQuickItem *raiz, const char *parteDeClase)
{
    if (!raiz)
        return nullptr;
    if (raiz->isVisible() && QByteArray(raiz->metaObject()->className()).contains(parteDeClase))
        return raiz;
    for (QQuickItem *hijo : raiz->childItems())
        if (QQuickItem *i = clase(hijo, parteDeClase))
            return i;
    return nullptr;
}
} // namespace

QQuickItem *VentanaPrueba::buscarClase(const char *parteDeClase) const
{
    return ventana ? clase(ventana->contentItem(), parteDeClase) : nullptr;
}

QQuickItem *VentanaPrueba::foco() const
{
    return ventana ? ventana->activeFocusItem() : nullptr;
}

bool VentanaPrueba::dentroDe(const QQuickItem *item, const QQuickItem *ancestro)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i == ancestro)
            return true;
    return false;
}

bool VentanaPrueba::clicEn(QQuickItem *item, QPointF punto, Qt::MouseButton boton,
                          Qt::KeyboardModifiers modificadores)
{
    if (!item) {
        ultimoError = QStringLiteral("no se encontró el elemento");
        return false;
    }
    if (!seMuestra(item) || !item->isEnabled()) {
        ultimoError = QStringLiteral("%1 no se muestra o está desactivado").arg(item->objectName());
        return false;
    }
    // A page still sliding in (or a popup still opening) is clicked once it
    // stands still; a row rebuilt meanwhile (a list reloading) is not clicked.
    // A click at the middle aims at the middle of where it settles: a row
    // whose other buttons show up meanwhile makes it narrower.
    const bool alMedio = punto == QPointF(item->width() / 2, item->height() / 2);
    const QPointer<QQuickItem> vivo(item);
    QRectF antes = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (int quieto = 0, vueltas = 0; quieto < 3 && vueltas < 200; ++vueltas) {
        QTest::qWait(10);
        if (!vivo) {
            ultimoError = QStringLiteral("el elemento desapareció antes del clic");
            return false;
        }
        const QRectF ahora = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        quieto = ahora == antes ? quieto + 1 : 0;
        antes = ahora;
    }
    // A navigation stack ignores the mouse while a page slides in or out.
    // A list still scrolling (to its current row, after a reload) moves its
    // rows and drops those it leaves behind: a user clicks once it stops.
    for (QQuickItem *i = item->parentItem(); i; i = i->parentItem()) {
        if (i->inherits("QQuickStackView"))
            esperar([i] { return !i->property("busy").toBool(); });
        else if (i->inherits("QQuickFlickable"))
            esperar([i] { return !i->property("moving").toBool(); });
    }
    // A popup still running its opening (or closing) transition may let a
    // click through to what lies under it, or drop it: wait until it settles.
    esperar([this] {
        const QList<QObject *> objetos = ventana->findChildren<QObject *>();
        for (const QObject *o : objetos)
            if (o->inherits("QQuickPopup") && o->property("visible").toBool() && !o->property("opened").toBool())
                return false;
        return true;
    });
    if (!vivo) {
        ultimoError = QStringLiteral("el elemento desapareció antes del clic");
        return false;
    }
    if (alMedio)
        punto = QPointF(item->width() / 2, item->height() / 2);
    QPoint enVentana = item->mapToScene(punto).toPoint();
    // Moved out of the window while it settled (a message shown above it):
    // the wheel brings it back, as a user would.
    if (!QRect(QPoint(), ventana->size()).contains(enVentana) && desplazarHasta(item))
        enVentana = item->mapToScene(punto).toPoint();
    QTest::mouseMove(ventana, enVentana);
    QTest::mouseClick(ventana, boton, modificadores, enVentana);
    return true;
}

// The innermost Flickable under `punto` (scene coordinates), if any: the
// one a wheel turn there moves. Later in the item tree is drawn on top.
static QQuickItem *desplazableBajo(QQuickItem *raiz, QPointF punto)
{
    const auto contiene = [punto](const QQuickItem *i) { return i->contains(i->mapFromScene(punto)); };
    QList<QQuickItem *> bajo;
    VentanaPrueba::juntar(raiz, [&](QQuickItem *i) {
        if (!i->inherits("QQuickFlickable") || !i->isEnabled() || !contiene(i))
            return false;
        for (const QQuickItem *p = i->parentItem(); p; p = p->parentItem())
            if (p->clip() && !contiene(p))
                return false;
        return true;
    }, bajo);
    return bajo.isEmpty() ? nullptr : bajo.constLast();
}

// Where a wheel turn moves the form that holds `item`: a point of `zona` that
// no other scrolled area covers (a long description scrolls by itself, and
// a wheel over it moves only it), as a user puts the pointer beside it.
static QPointF puntoDeRueda(QQuickItem *raiz, QQuickItem *item, const QRectF &zona)
{
    QQuickItem *suyo = nullptr;
    for (QQuickItem *p = item->parentItem(); p && !suyo; p = p->parentItem())
        if (p->inherits("QQuickFlickable"))
            suyo = p;
    const QPointF centro = zona.center();
    if (!suyo)
        return centro;
    for (const qreal fx : {0.5, 0.1, 0.9, 0.03, 0.97})
        for (const qreal fy : {0.5, 0.3, 0.7, 0.1, 0.9}) {
            const QPointF punto(zona.left() + zona.width() * fx, zona.top() + zona.height() * fy);
            if (desplazableBajo(raiz, punto) == suyo)
                return punto;
        }
    return centro;
}

bool VentanaPrueba::desplazarHasta(QQuickItem *buscado)
{
    // The screen may make the item again while it settles (a section
    // rebuilt when its data arrives): then there is nothing to bring here.
    const QPointer<QQuickItem> item(buscado);
    if (!item || !ventana)
        return false;
    // Turns go on while they move it: a long form takes many, a loaded
    // machine more (each turn's glide is cut short by the next). It gives up
    // where turns no longer move it and nothing glides: the form's end.
    const auto seMueve = [&] {
        for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
            if (p->inherits("QQuickFlickable") && p->property("moving").toBool())
                return true;
        return false;
    };
    QRectF antes;
    for (int vuelta = 0, sinAvance = 0; vuelta < 1000 && sinAvance < 25 && item; ++vuelta) {
        // What shows of the window where the item is: a scrolled form shows
        // its content only inside its own frame, not under the bars around it.
        QRectF zona(0, 0, ventana->width(), ventana->height());
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
            if (p->clip() || p->inherits("QQuickFlickable"))
                zona &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
        QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const auto seVe = [&] {
            // An item taller than its frame: enough that its middle shows.
            return (rect.top() >= zona.top() && rect.bottom() <= zona.bottom())
                   || (rect.height() > zona.height() && zona.contains(zona.center().x(), rect.center().y()));
        };
        if (seVe()) {
            // Wheel turns leave the form gliding: in sight is where it stops,
            // once no area it is in still moves.
            for (int quieto = 0, vez = 0; (quieto < 3 || seMueve()) && vez < 500; ++vez) {
                QTest::qWait(20);
                if (!item)
                    return false;
                const QRectF ahora = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                quieto = ahora == rect ? quieto + 1 : 0;
                rect = ahora;
            }
            if (seVe())
                return true;
            continue;
        }
        const QPointF centro = puntoDeRueda(ventana->contentItem(), item,
                                            zona.isEmpty() ? QRectF(0, 0, ventana->width(), ventana->height()) : zona);
        const int paso = rect.top() < zona.top() ? 120 : -120;
        QWheelEvent rueda(centro, ventana->mapToGlobal(centro.toPoint()), QPoint(), QPoint(0, paso), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // On the clock of QTest's mouse events, as in `rueda`: a Flickable
        // that saw a click later than a wheel turn ignores the turn. Turns
        // a user's pace apart: quick ones add up to a fling past the item.
        QTest::lastMouseTimestamp += 120;
        rueda.setTimestamp(QTest::lastMouseTimestamp);
        QCoreApplication::sendEvent(ventana, &rueda);
        QTest::qWait(20);
        if (!item)
            return false;
        const QRectF ahora = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        sinAvance = ahora == antes && !seMueve() ? sinAvance + 1 : 0;
        antes = ahora;
    }
    return false;
}

bool VentanaPrueba::clic(QQuickItem *item, Qt::MouseButton boton, Qt::KeyboardModifiers modificadores)
{
    return clicEn(item, item ? QPointF(item->width() / 2, item->height() / 2) : QPointF(), boton, modificadores);
}

// A click by name or text aims at whatever shows that name or text: when a
// list rebuilds its rows while the click waits, the new row is clicked, as a
// user's pointer would.
bool VentanaPrueba::clicEnLoQueMuestre(const std::function<QQuickItem *()> &hallar, const QString &faltante,
                                       Qt::MouseButton boton)
{
    for (int intento = 0; intento < 3; ++intento) {
        QQuickItem *item = hallar();
        if (!item) {
            ultimoError = faltante;
            return false;
        }
        if (clic(item, boton))
            return true;
        if (!ultimoError.contains(QStringLiteral("desapareció")))
            return false;
    }
    return false;
}

bool VentanaPrueba::clic(const QString &nombre, Qt::MouseButton boton)
{
    return clicEnLoQueMuestre([&] { return buscar(nombre); }, QStringLiteral("no se muestra «%1»").arg(nombre), boton);
}

bool VentanaPrueba::clicTexto(const QString &texto, Qt::MouseButton boton)
{
    return clicEnLoQueMuestre([&] { return buscarTexto(texto); },
                              QStringLiteral("no se muestra el texto «%1»").arg(texto), boton);
}

bool VentanaPrueba::rueda(QQuickItem *item, int pasos)
{
    if (!seMuestra(item)) {
        ultimoError = QStringLiteral("no se muestra el elemento");
        return false;
    }
    const QPointF enVentana = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent evento(enVentana, ventana->mapToGlobal(enVentana), QPoint(), QPoint(0, 120 * pasos), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    // On the clock of QTest's mouse events: a Flickable that saw a click
    // later than a wheel turn ignores the turn (no time elapsed).
    QTest::lastMouseTimestamp += 20;
    evento.setTimestamp(QTest::lastMouseTimestamp);
    QCoreApplication::sendEvent(ventana, &evento);
    return true;
}

bool VentanaPrueba::dobleClic(QQuickItem *item)
{
    if (!seMuestra(item))
        return false;
    const QPoint p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseDClick(ventana, Qt::LeftButton, Qt::NoModifier, p);
    return true;
}

bool VentanaPrueba::trazar(QQuickItem *item)
{
    if (!seMuestra(item))
        return false;
    const QPoint a = item->mapToScene(QPointF(20, item->height() / 2)).toPoint();
    QTest::mousePress(ventana, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(ventana, a + QPoint(i * 20, (i % 2) * 15));
    QTest::mouseRelease(ventana, Qt::LeftButton, Qt::NoModifier, a + QPoint(200, 0));
    return true;
}

bool VentanaPrueba::arrastrarSobre(QQuickItem *origen, QQuickItem *destino)
{
    if (!seMuestra(origen) || !seMuestra(destino)) {
        ultimoError = QStringLiteral("no se muestra lo que se arrastra o adonde");
        return false;
    }
    const auto punto = [](QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 3)).toPoint(); };
    const QPoint desde = punto(origen);
    m_finArrastre = punto(destino);
    QTest::mouseMove(ventana, desde);
    QTest::mousePress(ventana, Qt::LeftButton, Qt::NoModifier, desde);
    for (int paso = 1; paso <= 20; ++paso) {
        QTest::mouseMove(ventana, desde + (m_finArrastre - desde) * paso / 20);
        QTest::qWait(15);
    }
    return true;
}

void VentanaPrueba::soltar()
{
    QTest::mouseRelease(ventana, Qt::LeftButton, Qt::NoModifier, m_finArrastre);
}

bool VentanaPrueba::pasarSobre(QQuickItem *item)
{
    if (!seMuestra(item))
        return false;
    QTest::mouseMove(ventana, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

void VentanaPrueba::tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    // As a person does: keys go to a page once it has stopped sliding.
    esperarPilasQuietas();
    QTest::keyClick(ventana, tecla, modificadores);
}

void VentanaPrueba::escribir(const QString &texto)
{
    // QTest has no keyClicks for a QWindow: one press and release per
    // character, with its text. What a keyboard does not type alone (a
    // character beyond 16 bits, such as an emoji, or a combining mark) comes
    // as an input method commits it.
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype largo = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QString letra = texto.mid(i, largo);
        i += largo;
        const QChar c = letra.at(0);
        if (largo == 2 || c.isMark()) {
            QInputMethodEvent compuesto;
            compuesto.setCommitString(letra);
            if (QObject *destino = ventana->focusObject())
                QCoreApplication::sendEvent(destino, &compuesto);
            continue;
        }
        const Qt::Key codigo = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, ventana, codigo, letra, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, ventana, codigo, letra, Qt::NoModifier);
    }
}

QQuickItem *VentanaPrueba::selectorDeFotos() const
{
    return buscar(QStringLiteral("selectorFotos"));
}

bool VentanaPrueba::elegirFotos(const QStringList &rutas)
{
    QQuickItem *abierto = nullptr;
    if (rutas.isEmpty() || !esperar([&] { return (abierto = selectorDeFotos()) != nullptr; })) {
        ultimoError = QStringLiteral("no se abrió el selector de fotos");
        return false;
    }
    const QPointer<QQuickItem> selector(abierto);
    QQuickItem *nombre = buscarEn(selector, QStringLiteral("nombreSelectorFotos:entrada"));
    if (!nombre) {
        ultimoError = QStringLiteral("el selector de fotos no tiene campo de nombre");
        return false;
    }
    QStringList entrecomillados;
    for (const QString &r : rutas)
        entrecomillados << QLatin1Char('"') + QFileInfo(r).absoluteFilePath() + QLatin1Char('"');
    if (!escribirEn(nombre, entrecomillados.join(QLatin1Char(' '))))
        return false;
    tecla(Qt::Key_Return);
    if (!esperar([&] { return selectorDeFotos() == nullptr; })) {
        QQuickItem *error = buscarEn(selector, QStringLiteral("errorSelectorFotos"));
        ultimoError = QStringLiteral("el selector de fotos no se cerró con %1 (%2)")
                          .arg(nombre->property("text").toString(),
                               error ? error->property("text").toString() : QString());
        return false;
    }
    // Keys go to the window again, where they went before the chooser opened.
    if (!esperar([&] {
            QQuickItem *f = foco();
            return QGuiApplication::focusWindow() == ventana && f && f != ventana->contentItem()
                   && !dentroDe(f, selector);
        })) {
        ultimoError = QStringLiteral("el teclado no volvió a la ventana tras el selector de fotos");
        return false;
    }
    return true;
}

bool VentanaPrueba::escribirEn(QQuickItem *campo, const QString &texto)
{
    if (!campo) {
        ultimoError = QStringLiteral("no hay campo donde escribir");
        return false;
    }
    for (int vez = 0; vez < 5 && foco() != campo; ++vez) {
        if (!clic(campo))
            return false;
        esperar([&] { return foco() == campo; }, 1000);
    }
    if (foco() != campo) {
        ultimoError = QStringLiteral("el campo %1 no toma el foco").arg(campo->objectName());
        return false;
    }
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Delete);
    escribir(texto);
    return true;
}

void VentanaPrueba::tab(int veces, bool atras)
{
    for (int i = 0; i < veces; ++i)
        QTest::keyClick(ventana, atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
}

bool VentanaPrueba::bajarEnMenuHasta(const QString &nombre, int maximo)
{
    const auto enOpcion = [&] { return foco() && foco()->inherits("QQuickMenuItem"); };
    if (!esperar(enOpcion))
        return false;
    for (int i = 0; i < maximo; ++i) {
        if (foco() && foco()->objectName() == nombre)
            return true;
        tecla(Qt::Key_Down);
    }
    return foco() && foco()->objectName() == nombre;
}

bool VentanaPrueba::tabHasta(QQuickItem *item, int maximo, bool atras)
{
    for (int i = 0; i < maximo; ++i) {
        if (dentroDe(foco(), item))
            return true;
        tab(1, atras);
    }
    return dentroDe(foco(), item);
}

bool VentanaPrueba::esperar(const std::function<bool()> &condicion, int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool VentanaPrueba::esperarInactiva(int ms)
{
    return esperarInactivo(ventana, ms, [this] { return demo.retenidas() + demo.colgadas(); });
}

void VentanaPrueba::recolectar()
{
    for (int vez = 0; vez < 3; ++vez) {
        motor->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool VentanaPrueba::escapePreguntaDiciendo(const QString &texto)
{
    tecla(Qt::Key_Escape);
    QQuickItem *seguir = esperarItem(QStringLiteral("botonSeguirEditando"));
    if (!seguir) {
        ultimoError = QStringLiteral("Escape no preguntó");
        return false;
    }
    if (!buscarTexto(texto)) {
        ultimoError = QStringLiteral("la pregunta no dice «%1»").arg(texto);
        return false;
    }
    if (!clic(seguir) || !esperar([&] { return !buscar(QStringLiteral("botonSeguirEditando")); })) {
        ultimoError = QStringLiteral("«Seguir editando» no cerró la pregunta");
        return false;
    }
    return true;
}

QQuickItem *VentanaPrueba::esperarItem(const QString &nombre, int ms)
{
    QQuickItem *item = nullptr;
    esperar([&] { return (item = buscar(nombre)) != nullptr; }, ms);
    return item;
}

QQuickItem *VentanaPrueba::esperarTexto(const QString &texto, int ms)
{
    QQuickItem *item = nullptr;
    esperar([&] { return (item = buscarTexto(texto)) != nullptr; }, ms);
    return item;
}

void VentanaPrueba::esperarPilasQuietas() const
{
    const QList<QQuickItem *> items = ventana->contentItem()->findChildren<QQuickItem *>();
    for (QQuickItem *i : items)
        if (i->inherits("QQuickStackView"))
            esperar([i] { return !i->property("busy").toBool(); });
}

namespace {
// The marks of fotoConEsquinas: its field, then its corners clockwise from the top left.
const QColor kCampo(200, 40, 160);
const QColor kEsquinas[] = {QColor(230, 30, 30), QColor(30, 200, 30), QColor(30, 30, 230), QColor(240, 220, 20)};

bool parecido(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}
} // namespace

QByteArray VentanaPrueba::fotoConEsquinas(QSize tamano)
{
    QImage foto(tamano, QImage::Format_RGB32);
    foto.fill(kCampo);
    const int w = tamano.width() / 5;
    const int h = tamano.height() / 5;
    QPainter pintor(&foto);
    pintor.fillRect(0, 0, w, h, kEsquinas[0]);
    pintor.fillRect(tamano.width() - w, 0, w, h, kEsquinas[1]);
    pintor.fillRect(tamano.width() - w, tamano.height() - h, w, h, kEsquinas[2]);
    pintor.fillRect(0, tamano.height() - h, w, h, kEsquinas[3]);
    pintor.end();
    QByteArray png;
    QBuffer salida(&png);
    salida.open(QIODevice::WriteOnly);
    foto.save(&salida, "PNG");
    return png;
}

QString VentanaPrueba::fotoAjustadaEn(const QQuickItem *item, QSize tamano) const
{
    const QImage cuadro = ventana->grabWindow();
    const qreal escala = cuadro.devicePixelRatio();
    const QRect marco = QRectF(item->mapToScene(QPointF()) * escala, item->size() * escala).toAlignedRect()
                      & cuadro.rect();
    // Where the photo's colours are drawn.
    QRect caja;
    for (int y = marco.top(); y <= marco.bottom(); ++y)
        for (int x = marco.left(); x <= marco.right(); ++x) {
            const QColor c = cuadro.pixelColor(x, y);
            bool deFoto = parecido(c, kCampo);
            for (const QColor &esquina : kEsquinas)
                deFoto = deFoto || parecido(c, esquina);
            if (deFoto)
                caja |= QRect(x, y, 1, 1);
        }
    const auto describir = [](const QRect &r) {
        return QStringLiteral("%1×%2 en (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    if (caja.isEmpty())
        return QStringLiteral("la foto no se ve en %1").arg(describir(marco));
    const QString donde = QStringLiteral("la foto ocupa %1 de %2").arg(describir(caja), describir(marco));
    if (qAbs(caja.width() - marco.width()) > 2 && qAbs(caja.height() - marco.height()) > 2)
        return donde + QStringLiteral(": no llega a dos lados del marco");
    const qreal proporcion = qreal(tamano.width()) / tamano.height();
    if (qAbs(qreal(caja.width()) / caja.height() - proporcion) > 0.05 * proporcion)
        return donde + QStringLiteral(": no guarda su proporción");
    if ((caja.center() - marco.center()).manhattanLength() > 3)
        return donde + QStringLiteral(": no está centrada");
    // Each corner's mark, sampled well inside it.
    const QPoint puntos[] = {{caja.left() + caja.width() / 10, caja.top() + caja.height() / 10},
                             {caja.right() - caja.width() / 10, caja.top() + caja.height() / 10},
                             {caja.right() - caja.width() / 10, caja.bottom() - caja.height() / 10},
                             {caja.left() + caja.width() / 10, caja.bottom() - caja.height() / 10}};
    for (int i = 0; i < 4; ++i)
        if (!parecido(cuadro.pixelColor(puntos[i]), kEsquinas[i]))
            return donde + QStringLiteral(": falta la esquina %1").arg(i + 1);
    return {};
}

void VentanaPrueba::captura(const QString &nombre) const
{
    esperarPilasQuietas();
    ::guardarCaptura(ventana, nombre);
}
