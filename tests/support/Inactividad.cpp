#include "Inactividad.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QHash>
#include <QSet>
#include <QTest>
#include "LecturaAcotada.h"

#include <QThreadPool>
#include <QTimer>

#include <cstring>


namespace {

// Sees every event of the main thread: counts the program's own work (a
// queued call, a deferred delete, a timer firing) and keeps every reply a
// network manager makes (a reply is born a child of its manager).
class VigiaEventos : public QObject
{
public:
    static constexpr QEvent::Type kMarca = QEvent::Type(QEvent::User + 1907);

    QList<QPointer<QObject>> respuestas;
    int trabajos = 0;
    int trabajosPasada = 0; // what the last whole pass ran
    bool marcaLlego = false;

    static VigiaEventos &instancia()
    {
        static VigiaEventos *vigia = [] {
            auto *v = new VigiaEventos;
            v->moveToThread(QCoreApplication::instance()->thread());
            QCoreApplication::instance()->installEventFilter(v);
            return v;
        }();
        return *vigia;
    }

    // The replies not finished yet; `primera`, the address of one of them.
    int respuestasEnCamino(QUrl *primera = nullptr)
    {
        int n = 0;
        for (auto it = respuestas.begin(); it != respuestas.end();) {
            auto *r = qobject_cast<QNetworkReply *>(it->data());
            // Another kind of child, or a reply done: a finished reply never runs again.
            if (!*it || (r && r->isFinished()) || (!r && !(*it)->inherits("QNetworkReply"))) {
                it = respuestas.erase(it);
                continue;
            }
            if (r && n++ == 0 && primera)
                *primera = r->url();
            ++it;
        }
        return n;
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (objeto->inherits("QNetworkAccessManager"))
                respuestas.append(static_cast<QChildEvent *>(e)->child());
            break;
        case QEvent::MetaCall:
        case QEvent::DeferredDelete:
            ++trabajos;
            break;
        case QEvent::Timer:
            // The program's timers (QTimer, QTimer::singleShot), not Qt's
            // own (a cursor's blinking, the window's frames).
            if (qobject_cast<QTimer *>(objeto) || objeto->inherits("QSingleShotTimer"))
                ++trabajos;
            break;
        default:
            break;
        }
        return false;
    }

    bool event(QEvent *e) override
    {
        if (e->type() == kMarca) {
            marcaLlego = true;
            return true;
        }
        return QObject::event(e);
    }
};

// Installed as soon as the application exists, before any reply is made.
void instalarVigia()
{
    VigiaEventos::instancia();
}
Q_COREAPP_STARTUP_FUNCTION(instalarVigia)

// The kinds of object whose state says that something of the window moves.
enum class Clase { Otra, Pila, Emergente, ItemDeEmergente, Transicion, Vista, Animacion, Barra, Comportamiento };

Clase claseDe(const QObject *o)
{
    // Once per class: the walk looks at every object of the window each time.
    // By the C++ class under a QML type: a QML type's own meta-object goes
    // away with its component, and another type may take its address.
    static QHash<const QMetaObject *, Clase> clases;
    const QMetaObject *meta = o->metaObject();
    while (meta->superClass() && std::strstr(meta->className(), "_QML"))
        meta = meta->superClass();
    if (const auto it = clases.constFind(meta); it != clases.cend())
        return *it;
    Clase c = Clase::Otra;
    const auto es = [meta](const char *clase) {
        for (const QMetaObject *m = meta; m; m = m->superClass())
            if (std::strcmp(m->className(), clase) == 0)
                return true;
        return false;
    };
    if (es("QQuickStackView"))
        c = Clase::Pila;
    else if (es("QQuickPopup"))
        c = Clase::Emergente;
    else if (es("QQuickPopupItem"))
        c = Clase::ItemDeEmergente;
    else if (es("QQuickTransition"))
        c = Clase::Transicion;
    else if (es("QQuickScrollBar") || es("QQuickScrollIndicator"))
        c = Clase::Barra;
    else if (es("QQuickFlickable"))
        c = Clase::Vista;
    else if (es("QQuickAbstractAnimation"))
        c = Clase::Animacion;
    else if (es("QQuickBehavior"))
        c = Clase::Comportamiento;
    clases.insert(meta, c);
    return c;
}

// Whether `o` belongs to a scroll bar or indicator, which fades out a
// moment after its view stopped: no sign of work.
bool deUnaBarra(const QObject *o)
{
    for (int nivel = 0; o && nivel < 4; ++nivel) {
        if (claseDe(o) == Clase::Barra)
            return true;
        const auto *item = qobject_cast<const QQuickItem *>(o);
        o = item && item->parentItem() ? item->parentItem() : o->parent();
    }
    return false;
}

struct EstadoVentana
{
    QString moviendo; // what moves; empty when nothing does
    // An animation that repeats without end runs (a busy indicator): it
    // asks for frames for as long as it is shown.
    bool sinFin = false;
};

// One walk over every object of the window: its object tree and its item
// tree (a page a navigation stack made, a popup's item in the overlay, whose
// popup is the item's parent).
EstadoVentana estadoDe(QQuickWindow *ventana)
{
    EstadoVentana r;
    QSet<QObject *> vistos;
    QList<QObject *> pendientes{ventana};
    const auto nombre = [](const QObject *o) {
        return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
    };
    while (!pendientes.isEmpty() && r.moviendo.isEmpty()) {
        QObject *o = pendientes.takeLast();
        if (vistos.contains(o))
            continue;
        vistos.insert(o);
        pendientes += o->children();
        if (auto *item = qobject_cast<QQuickItem *>(o)) {
            for (QQuickItem *hijo : item->childItems())
                pendientes.append(hijo);
        }
        QString m;
        switch (claseDe(o)) {
        case Clase::Pila:
            if (o->property("busy").toBool())
                m = QStringLiteral("una pila cambia de página (%1)").arg(nombre(o));
            break;
        case Clase::Emergente:
            if (o->property("visible").toBool() != o->property("opened").toBool())
                m = QStringLiteral("un emergente se abre o se cierra (%1)").arg(nombre(o));
            break;
        case Clase::ItemDeEmergente:
            if (o->parent())
                pendientes.append(o->parent());
            break;
        case Clase::Transicion:
            if (o->property("running").toBool() && !deUnaBarra(o))
                m = QStringLiteral("una transición en curso (%1)").arg(nombre(o));
            break;
        case Clase::Vista:
            if (o->property("moving").toBool())
                m = QStringLiteral("una vista se desplaza (%1)").arg(nombre(o));
            break;
        case Clase::Animacion:
            // Not a Behavior's: it only eases a property to the value it
            // was given (a busy indicator fading out); the program's state
            // is already there.
            if (o->property("running").toBool() && !(o->parent() && claseDe(o->parent()) == Clase::Comportamiento)) {
                // Not one that repeats without end (Animation.Infinite).
                if (o->property("loops").toInt() < 0)
                    r.sinFin = true;
                else
                    m = QStringLiteral("una animación en curso (%1)").arg(nombre(o));
            }
            break;
        case Clase::Barra:
        case Clase::Comportamiento:
        case Clase::Otra:
            break;
        }
        if (r.moviendo.isEmpty())
            r.moviendo = m;
    }
    if (r.moviendo.isEmpty())
        if (QQmlEngine *motor = qmlEngine(ventana->contentItem()->childItems().value(0, ventana->contentItem())))
            if (QQmlIncubationController *c = motor->incubationController(); c && c->incubatingObjectCount() > 0)
                r.moviendo = QStringLiteral("%1 objeto(s) de QML por terminar").arg(c->incubatingObjectCount());
    return r;
}

// One pass of the event loop: every event posted before it and whatever is
// due. Returns how many events of the program's own work it ran; -1 when it
// did not finish before `fin`.
int pasada(const QDeadlineTimer &fin)
{
    VigiaEventos &vigia = VigiaEventos::instancia();
    vigia.trabajos = 0;
    vigia.marcaLlego = false;
    QCoreApplication::postEvent(&vigia, new QEvent(VigiaEventos::kMarca), Qt::LowEventPriority);
    while (!vigia.marcaLlego) {
        if (fin.hasExpired())
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    vigia.trabajosPasada = vigia.trabajos;
    return vigia.trabajos;
}

} // namespace

int &lecturasRetenidas()
{
    static int retenidas = 0;
    return retenidas;
}

QString enCurso(QQuickWindow *ventana, int retenidas)
{
    QUrl primera;
    const int enCamino = VigiaEventos::instancia().respuestasEnCamino(&primera);
    if (enCamino > retenidas)
        return QStringLiteral("%1 respuesta(s) de la red en camino (%2)")
            .arg(enCamino - retenidas)
            .arg(primera.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    if (ventana) {
        const EstadoVentana estado = estadoDe(ventana);
        if (!estado.moviendo.isEmpty())
            return estado.moviendo;
        // A frame asked for and not drawn yet (the window's timer for it):
        // the layouts and lists settle in it. While a busy indicator turns
        // there is always a next frame: then the frames are no sign of work.
        if (ventana->isExposed() && !estado.sinFin
            && !QAbstractEventDispatcher::instance()->registeredTimers(ventana).isEmpty())
            return QStringLiteral("un cuadro de la ventana por dibujar");
    }
    if (const int hilos = QThreadPool::globalInstance()->activeThreadCount(); hilos > 0)
        return QStringLiteral("%1 trabajo(s) en otro hilo").arg(hilos);
    if (const int fotos = lectura::hilosFotos()->activeThreadCount(); fotos > lecturasRetenidas())
        return QStringLiteral("%1 foto(s) leyéndose en otro hilo").arg(fotos - lecturasRetenidas());
    if (const int trabajos = VigiaEventos::instancia().trabajosPasada; trabajos > 0)
        return QStringLiteral("la última pasada del ciclo de eventos corrió %1 llamada(s) o temporizador(es)").arg(trabajos);
    return {};
}

bool esperarInactivo(QQuickWindow *ventana, int ms, const std::function<int()> &retenidas)
{
    const QDeadlineTimer fin(ms);
    for (;;) {
        const int trabajos = pasada(fin);
        if (trabajos < 0)
            return false;
        if (trabajos == 0 && enCurso(ventana, retenidas ? retenidas() : 0).isEmpty())
            return true;
        if (fin.hasExpired())
            return false;
        // Something still runs elsewhere (a reply on its way, a page
        // sliding): its events come in the next pass, without spinning.
        if (trabajos == 0)
            QTest::qWait(10);
    }
}
