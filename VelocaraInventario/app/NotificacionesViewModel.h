#pragma once

#include "AbrirEnlace.h"
#include "EnlacesExternos.h"
#include "ListaPaginada.h"
#include "NotificacionesRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class NotificationDelegate;

// The inbox rows as the list shows them, in server order, paged by the
// shared list engine from the source its owner gives it.
class ModeloNotificaciones : public ListaPaginada
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el modelo de la bandeja")

public:
    enum Rol {
        Id = Qt::UserRole + 1,
        Tipo,
        Titulo,
        Cuerpo,
        Fecha,          // the creation date as the user's locale writes it, abbreviated
        NoLeida,
        Icono,          // symbol name by type
        Color,          // colour name by type
        EnlaceWhatsApp, // the confirmation link when it is a safe WhatsApp address; empty otherwise
    };

    explicit ModeloNotificaciones(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void ponerFuente(Fuente<Notificacion> fuente) { m_fuente = std::move(fuente); }
    const QList<Notificacion> &filas() const { return m_filas; }
    // Index of the first row with `id`, or -1.
    int indiceDe(const QString &id) const;

    void cambiar(int indice, const Notificacion &fila);
    // Removes every row with `id`, the others keeping their order.
    void quitar(const QString &id);

    static QString textoFecha(const QDateTime &fecha);

protected:
    QCoro::Task<Pagina> traerPagina(int numero) override;

private:
    Fuente<Notificacion> m_fuente;
    QList<Notificacion> m_filas;
};

// The notification inbox: its rows page by page (25 a page), the "Solo sin
// leer" filter, the server's unread count, marking read and deleting. The
// inbox screen owns one; the home menu owns another for its bell's dot only.
//
// Replies are applied only while they are the newest of their kind: a reload
// makes any page or reload still on its way stale, and a count request makes
// older count requests stale. Nothing is touched after the model is gone.
class NotificacionesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    // Every assignment, also of the value it already has, reloads page 1.
    Q_PROPERTY(bool soloNoLeidas READ soloNoLeidas WRITE setSoloNoLeidas NOTIFY soloNoLeidasChanged)
    Q_PROPERTY(ModeloNotificaciones *notificaciones READ notificaciones CONSTANT)
    Q_PROPERTY(int noLeidasCount READ noLeidasCount NOTIFY noLeidasCountChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool cargandoMas READ cargandoMas NOTIFY cargandoMasChanged)
    // The last failure, shown above the rows; empty when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The spinner over the list: the first load is running.
    Q_PROPERTY(bool mostrandoSpinner READ mostrandoSpinner NOTIFY estadoListaChanged)
    // The text of an empty inbox once nothing is loading; empty otherwise.
    Q_PROPERTY(QString textoVacio READ textoVacio NOTIFY estadoListaChanged)

public:
    // `avisos` hears what a tapped new-consignment row leads to (the
    // application's delegate by default).
    explicit NotificacionesViewModel(std::shared_ptr<NotificacionesRepository> repository,
                                     NotificationDelegate *avisos = nullptr, QObject *parent = nullptr);
    ~NotificacionesViewModel() override;

    bool soloNoLeidas() const { return m_soloNoLeidas; }
    void setSoloNoLeidas(bool valor);
    ModeloNotificaciones *notificaciones() { return &m_modelo; }
    const QList<Notificacion> &lista() const { return m_modelo.filas(); }
    int noLeidasCount() const { return m_noLeidasCount; }
    bool cargando() const { return m_cargando; }
    bool cargandoMas() const { return m_modelo.cargandoMas(); }
    QString error() const { return m_modelo.textoError(); }
    bool mostrandoSpinner() const { return m_cargando && m_modelo.cantidad() == 0; }
    QString textoVacio() const;
    int paginaActual() const { return m_modelo.paginaActual(); }
    bool hayMasPaginas() const { return m_modelo.hayMasPaginas(); }

    // Loads page 1 when the list is empty.
    QCoro::Task<> cargarSiVacio();
    // Page 1 with the current filter, then the unread count.
    QCoro::Task<> cargar();
    QCoro::Task<> actualizarNoLeidas();
    // Shown read at once, then marked on the server; nothing for a read row.
    QCoro::Task<> marcarLeida(Notificacion fila);
    QCoro::Task<> marcarTodasLeidas();
    // Removed from the list at once, then deleted on the server; a refusal
    // reloads the list and says why.
    QCoro::Task<> eliminar(Notificacion fila);
    // The read notifications (true) or all of them (false), then a reload.
    QCoro::Task<> eliminarTodas(bool soloLeidas);

    // What the screen does, by row identifier (the row the user acted on).
    Q_INVOKABLE void aparecer();
    Q_INVOKABLE void recargar();
    // A tap: marks the row read and, for a new consignment, opens its
    // appointment the way the consignment notice does.
    Q_INVOKABLE void tocar(const QString &id);
    Q_INVOKABLE void borrar(const QString &id);
    Q_INVOKABLE void marcarTodas();
    Q_INVOKABLE void borrarTodas(bool soloLeidas);
    // Opens the row's WhatsApp confirmation link; false when it has none, or
    // when this computer could not open it (said in `error`).
    Q_INVOKABLE bool abrirWhatsApp(const QString &id);

    AbridorEnlaces abrirEnlace = abrirEnlaceEnEscritorio;

signals:
    void soloNoLeidasChanged();
    void noLeidasCountChanged();
    void cargandoChanged();
    void cargandoMasChanged();
    void errorChanged();
    void estadoListaChanged();

private:
    std::optional<Notificacion> filaDe(const QString &id) const;
    void ponerCargando(bool v);
    void ponerNoLeidas(int v);

    std::shared_ptr<NotificacionesRepository> m_repository;
    QPointer<NotificationDelegate> m_avisos;
    ModeloNotificaciones m_modelo;
    bool m_soloNoLeidas = false;
    int m_noLeidasCount = 0;
    // The list's own loading flag runs until its page is in; this one also
    // covers the unread count that follows.
    bool m_cargando = false;
    // Bumped by every reload and by every count request: older counts are
    // dropped (the list engine drops older pages itself).
    quint64 m_generacionLista = 0;
    quint64 m_generacionConteo = 0;
};
