#include "TareasPrueba.h"

#include <algorithm>

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QFileInfo>
#include <QTest>

namespace {

bool esCampoDeTexto(const QQuickItem *item)
{
    if (item->inherits("QQuickTextInput"))
        return !item->property("readOnly").toBool();
    if (item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    return false;
}

bool enVentanaEmergente(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i->inherits("QQuickOverlay"))
            return true;
    return false;
}

// The field under the label: the first text field that follows the label
// among its neighbours, looking one level further out each time.
QQuickItem *campoJuntoA(QQuickItem *etiqueta)
{
    QQuickItem *propio = etiqueta;
    QQuickItem *nivel = etiqueta->parentItem();
    for (int vuelta = 0; nivel && vuelta < 3; ++vuelta, propio = nivel, nivel = nivel->parentItem()) {
        const QList<QQuickItem *> hijos = nivel->childItems();
        for (qsizetype i = hijos.indexOf(propio); i >= 0 && i < hijos.size(); ++i) {
            QList<QQuickItem *> campos;
            VentanaPrueba::juntar(hijos.at(i), esCampoDeTexto, campos);
            if (!campos.isEmpty())
                return campos.constFirst();
        }
    }
    return nullptr;
}

// Of several matches, the one in the popup on top (the last opened), else the first.
QQuickItem *elDeArriba(const QList<QQuickItem *> &items)
{
    for (auto i = items.crbegin(); i != items.crend(); ++i)
        if (enVentanaEmergente(*i))
            return *i;
    return items.value(0);
}

} // namespace

Tarea::Tarea(MuestraTaller muestra) : VentanaPrueba(Cuenta::Ninguna, muestra)
{
    // The same device, with a secret store the task can make refuse writes.
    auto almacen = std::make_unique<AlmacenQueFalla>();
    secretos = almacen.get();
    Aplicacion::establecerInstancia(nullptr);
    app.reset();
    repo = std::make_unique<ProfilesRepositoryImpl>(
        std::make_shared<KeychainManager>(std::move(almacen), carpeta.path() + QStringLiteral("/c.json")));
    app = std::make_unique<Aplicacion>(*repo, red, *cliente);
    Aplicacion::establecerInstancia(app.get());
}

bool Tarea::entrar(const QString &correo)
{
    if (!abrir())
        return false;
    if (!esperarItem(QStringLiteral("loginView"))) {
        ultimoError = QStringLiteral("no se muestra el inicio de sesión");
        return false;
    }
    if (!escribirEn(QStringLiteral("Email"), correo) || !escribirEn(QStringLiteral("Contraseña"), QStringLiteral("demo")))
        return false;
    QQuickItem *boton = esperarTexto(QStringLiteral("Iniciar sesión"));
    if (!boton || !esperar([&] { return boton->isEnabled(); }) || !clic(boton))
        return false;
    if (!esperar([&] { return repo->activeProfile().has_value() && !buscar(QStringLiteral("loginView")); }, 30000)) {
        ultimoError = QStringLiteral("la sesión de %1 no se inició").arg(correo);
        return false;
    }
    // The dealership's menu moves its cards down once the company's logo
    // arrives: a user aims after that.
    if (esperarItem(QStringLiteral("homeView"), 2000)) {
        esperar([&] {
            QQuickItem *logo = buscar(QStringLiteral("logoEmpresa"));
            return logo && logo->property("status").toInt() == 1; // Image.Ready
        });
    }
    return true;
}

QQuickItem *Tarea::campo(const QString &etiqueta, QQuickItem *raiz) const
{
    QQuickItem *donde = raiz ? raiz : (ventana ? ventana->contentItem() : nullptr);
    QList<QQuickItem *> porNombre;
    VentanaPrueba::juntar(donde, [&](QQuickItem *i) { return esCampoDeTexto(i) && VentanaPrueba::nombreAccesible(i) == etiqueta; }, porNombre);
    if (!porNombre.isEmpty())
        return elDeArriba(porNombre);
    QList<QQuickItem *> etiquetas;
    VentanaPrueba::juntar(donde, [&](QQuickItem *i) { return !esCampoDeTexto(i) && i->property("text").toString() == etiqueta; },
           etiquetas);
    QList<QQuickItem *> campos;
    for (QQuickItem *e : std::as_const(etiquetas))
        if (QQuickItem *c = campoJuntoA(e))
            campos << c;
    return elDeArriba(campos);
}

bool Tarea::escribirEn(const QString &etiqueta, const QString &texto, QQuickItem *raiz)
{
    QQuickItem *item = nullptr;
    if (!esperar([&] { return (item = campo(etiqueta, raiz)) != nullptr; })) {
        ultimoError = QStringLiteral("no hay un campo «%1»").arg(etiqueta);
        return false;
    }
    // A click on a form still gliding from the wheel only stops it: again then.
    for (int vez = 0; vez < 5 && foco() != item; ++vez) {
        if (!desplazarHasta(item))
            tabHasta(item, 200);
        // A click that did not reach it (a bar along the window's edge over
        // it): the form one notch further, towards the middle.
        if (vez > 0) {
            const qreal medio = item->mapToScene(QPointF(0, item->height() / 2)).y();
            rueda(item, medio > ventana->height() / 2 ? -1 : 1);
            esperarInactiva();
        }
        if (!clic(item))
            return false;
        esperar([&] { return foco() == item; }, 1000);
    }
    if (foco() != item) {
        QQuickItem *f = foco();
        const QPointF en = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        ultimoError = QStringLiteral("el campo «%1» (%2 en %3,%4) no toma el foco; lo tiene %5 «%6»")
                          .arg(etiqueta, QString::fromLatin1(item->metaObject()->className()))
                          .arg(en.x())
                          .arg(en.y())
                          .arg(f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("nada"),
                               f ? f->objectName() : QString());
        return false;
    }
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Delete);
    escribir(texto);
    return true;
}

QList<PeticionGrabada> Tarea::recibidas(const QByteArray &metodo, const QString &ruta) const
{
    QList<PeticionGrabada> r;
    for (const PeticionGrabada &p : demo.peticiones())
        if (p.metodo == metodo && p.ruta.startsWith(ruta))
            r << p;
    return r;
}

bool Tarea::abierto(const QString &nombre) const
{
    // Every object of that name: a closed popup of the same name (one left
    // on a page under this one) does not hide an open one.
    if (!ventana)
        return false;
    const QList<QObject *> todos = ventana->findChildren<QObject *>(nombre);
    return std::any_of(todos.cbegin(), todos.cend(), [](const QObject *o) { return o->property("opened").toBool(); });
}

bool entrarAlTaller(Tarea &v)
{
    return v.entrar(QStringLiteral("taller@demo.mx")) && v.esperarItem(QStringLiteral("tallerRaiz"), 30000)
        && v.esperarItem(QStringLiteral("filaOrden2"), 30000);
}
