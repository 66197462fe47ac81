#include "EspacioTaller.h"

#include "BuscadorVIN.h"
#include "Enumeraciones.h"
#include "Semilla.h"
#include "Servidor.h"
#include "Sesion.h"
#include "SincronizadorOrdenes.h"

#include <QFile>
#include <QGuiApplication>
#include <QUrl>

namespace Varteko {

EnviosEnCamino *EspacioTaller::envios() const
{
    return Sesion::shared().envios.data();
}

EspacioTaller::EspacioTaller(QObject *parent) : QObject(parent)
{
    // Becoming active reloads the appointments; going to the background
    // refreshes the pending items.
    // (Only a GUI application has such states; qGuiApp would be a wrong cast
    // in any other.)
    auto *aplicacion = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!aplicacion)
        return;
    connect(aplicacion, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationActive)
            cambioDeFase(true);
        else if (estado == Qt::ApplicationHidden || estado == Qt::ApplicationSuspended)
            cambioDeFase(false);
    });
}

EspacioTaller::~EspacioTaller()
{
    // The centre and the agenda refer to the store: they go first.
    delete m_centro;
    delete m_programador;
    delete m_agenda;
}

void EspacioTaller::setTallerId(const QString &id)
{
    if (id == m_taller.id)
        return;
    m_taller.id = id;
    emit tallerChanged();
}

void EspacioTaller::setNombre(const QString &n)
{
    if (n == m_taller.nombre)
        return;
    m_taller.nombre = n;
    emit tallerChanged();
}

int EspacioTaller::ordenes() const
{
    try {
        return m_almacen ? m_almacen->contarOrdenes() : 0;
    } catch (const ErrorTaller &) {
        return 0;
    }
}

int EspacioTaller::articulos() const
{
    try {
        return m_almacen ? int(m_almacen->articulos().size()) : 0;
    } catch (const ErrorTaller &) {
        return 0;
    }
}

int EspacioTaller::tecnicos() const
{
    try {
        return m_almacen ? int(m_almacen->tecnicos().size()) : 0;
    } catch (const ErrorTaller &) {
        return 0;
    }
}

void EspacioTaller::abrir()
{
    if (m_almacen)
        return;
    try {
        m_almacen = Sesion::contenedor(m_taller);
    } catch (...) {
        m_error = describirErrorTaller(std::current_exception(), QStringLiteral("No se pudo abrir el archivo."));
        emit estadoChanged();
        return;
    }
    const AjustesTaller ajustes = Sesion::ajustesDe(m_taller.id);
    m_almacen->alQuedarPorSurtir = [ajustes](const QString &nombre, Cantidad existencia, const QString &unidad) {
        Notificaciones::avisarPorSurtir(nombre, existencia, unidad, ajustes);
    };
    m_agenda = new AgendaCitas(m_taller, ajustes, Servidor::shared(), this);
    Sesion::shared().agenda = m_agenda.data();
    m_programador = new ProgramadorRecordatorios(*m_almacen, this);
    CentroAvisos::Fuentes fuentes;
    fuentes.almacen = m_almacen.get();
    QPointer<AgendaCitas> agenda = m_agenda;
    fuentes.citas = [agenda] { return agenda ? agenda->citas() : QList<Cita>(); };
    fuentes.ajustes = ajustes;
    const QString id = m_taller.id;
    fuentes.nombreTaller = [ajustes] { return ajustes.texto(QStringLiteral("taller.nombre")); };
    fuentes.programador = m_programador;
    m_centro = new CentroAvisos(fuentes, this);
    // After every save: the pending items again.
    connect(m_almacen.get(), &AlmacenTaller::guardado, m_centro, &CentroAvisos::refrescar);
    connect(m_almacen.get(), &AlmacenTaller::guardado, this, &EspacioTaller::datosChanged);
    // After every save: the orders that changed go to the server (2 s later).
    connect(m_almacen.get(), &AlmacenTaller::guardado, this, &EspacioTaller::programarSubida);
    connect(m_agenda, &AgendaCitas::citasChanged, m_centro, &CentroAvisos::refrescar);
    // Signing out removes this workshop's own waiting reminders, nothing else.
    // A store that fails here must not stop the sign-out: the reminders left
    // behind belong to this workshop's own store and are replaced on its next
    // refresh.
    connect(&Sesion::shared(), &Sesion::cerrando, this, [this] {
        if (!m_programador)
            return;
        try {
            m_programador->reprogramar({}, Sesion::ajustesDe(m_taller.id), QDateTime::currentDateTimeUtc());
        } catch (...) {
        }
    });
    emit estadoChanged();
    emit datosChanged();
    primeraVez();
}

QCoro::Task<> EspacioTaller::primeraVez()
{
    QPointer<EspacioTaller> yo(this);
    co_await sembrarSiVacio();
    if (!yo || !m_agenda)
        co_return;
    co_await m_agenda->cargar();
    if (!yo || !m_almacen)
        co_return;
    co_await BuscadorVIN::subirPendientes(m_almacen.get());
    if (!yo || !m_centro)
        co_return;
    m_centro->refrescar();
    programarSubida();
    emit listo();
}

void EspacioTaller::programarSubida()
{
    if (m_almacen)
        SincronizadorOrdenes::programar(m_almacen.get(), m_taller.nombre);
}

QCoro::Task<> EspacioTaller::sembrarSiVacio()
{
    // Demonstration only: the sample data file the host names fills an empty
    // store once; a real workshop's store starts empty and stays as it is.
    const QString archivo = Sesion::shared().archivoSemilla;
    if (!m_almacen || archivo.isEmpty() || ordenes() > 0 || tecnicos() > 0 || articulos() > 0)
        co_return;
    constexpr qint64 kTope = 8 * 1024 * 1024;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTope)
        co_return;
    const QByteArray semilla = f.read(kTope);
    try {
        sembrar(*m_almacen, semilla);
    } catch (const ErrorTaller &) {
        // A sample that does not read leaves the store empty.
    }
    co_return;
}

bool EspacioTaller::abrirUrl(const QUrl &url)
{
    return TallerAvisos::abrirUrl(url);
}

void EspacioTaller::cambioDeFase(bool activa)
{
    alActivarse(activa);
}

void EspacioTaller::actualizar()
{
    if (!m_actualizando)
        actualizarAhora();
}

QCoro::Task<> EspacioTaller::actualizarAhora()
{
    QPointer<EspacioTaller> yo(this);
    m_actualizando = true;
    emit actualizacionChanged();
    co_await alActivarse(true);
    if (!yo)
        co_return;
    m_actualizando = false;
    m_actualizado = QStringLiteral("Actualizado a las ") + formatoHora(QDateTime::currentDateTimeUtc());
    emit actualizacionChanged();
}

QCoro::Task<> EspacioTaller::alActivarse(bool activa)
{
    QPointer<EspacioTaller> yo(this);
    if (activa && m_agenda)
        co_await m_agenda->cargar();
    if (yo && m_centro)
        m_centro->refrescar();
    if (yo)
        programarSubida();
}

void EspacioTaller::cerrarSesion()
{
    Sesion::shared().cerrar();
}

} // namespace Varteko
