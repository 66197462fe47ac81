#pragma once

#include "AtajosCoordinator.h"
#include "EmpresaRepository.h"
#include "NotificacionesViewModel.h"
#include "ProfilesViewModel.h"
#include "RutasInicio.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class NotificationDelegate;
class QNetworkAccessManager;

// The dealership home menu: its sections and cards, the account strip (the
// company logo or the account's name), the bell's dot, and the pages of its
// navigation stack. The stack follows the shared navigation path: shortcut
// links, menu cards for the intake screens and tapped notices add entries to
// the path, and going back removes them; the other cards push their screen
// on top without recording it in the path.
class HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    // [{titulo, opciones: [{titulo, subtitulo, icono, ruta}]}], in display order.
    Q_PROPERTY(QVariantList secciones READ secciones NOTIFY porSubirChanged)
    // The pages above the menu, bottom to top (see describirPagina).
    Q_PROPERTY(QVariantList paginas READ paginas NOTIFY paginasChanged)
    // The title of the page on show: the menu's or the top page's.
    Q_PROPERTY(QString tituloActual READ tituloActual NOTIFY paginasChanged)
    Q_PROPERTY(bool enMenu READ enMenu NOTIFY paginasChanged)
    Q_PROPERTY(bool hayNoLeidas READ hayNoLeidas NOTIFY hayNoLeidasChanged)
    // The active account's name, or "Sin perfil".
    Q_PROPERTY(QString nombreCuenta READ nombreCuenta NOTIFY cuentaChanged)
    // The logo as an image the view model has already decoded and checked,
    // handed to QML as a "data:" address; empty while there is none.
    Q_PROPERTY(QString logoFuente READ logoFuente NOTIFY logoChanged)
    Q_PROPERTY(bool hayLogo READ hayLogo NOTIFY logoChanged)
    // Vehicles of the batch upload queue not uploaded yet.
    Q_PROPERTY(int porSubir READ porSubir WRITE setPorSubir NOTIFY porSubirChanged)
    Q_PROPERTY(QString tituloColaCarga READ tituloColaCarga NOTIFY porSubirChanged)

public:

    // `red` (long-lived) downloads the logo; `base` is the server address,
    // whose own scheme, host and port are trusted for the logo besides https.
    // `avisos` is the delegate whose pending values and notices the menu
    // takes (the application's by default).
    HomeViewModel(ProfilesViewModel &perfiles, AtajosCoordinator &atajos,
                  std::shared_ptr<NotificacionesRepository> notificaciones, std::shared_ptr<EmpresaRepository> empresa,
                  QNetworkAccessManager *red, QString base, NotificationDelegate *avisos = nullptr,
                  QObject *parent = nullptr);
    ~HomeViewModel() override;

    QString titulo() const { return QStringLiteral("Subir un auto"); }
    QVariantList secciones() const;
    QVariantList paginas() const;
    QString tituloActual() const;
    bool enMenu() const { return m_paginas.isEmpty(); }
    bool hayNoLeidas() const { return m_avisos->noLeidasCount() > 0; }
    QString nombreCuenta() const;
    QImage logo() const { return m_logo; }
    QString logoFuente() const { return m_logoFuente; }
    bool hayLogo() const { return !m_logo.isNull(); }
    int porSubir() const { return m_porSubir; }
    void setPorSubir(int cantidad);
    QString tituloColaCarga() const { return tituloColaCarga(m_porSubir); }

    // The menu's own inbox model, which serves only the bell's dot.
    NotificacionesViewModel *avisos() { return m_avisos; }

    static QString tituloColaCarga(int porSubir);
    // Columns of the menu's grid: as many as fit at 400 or more wide each, 28 apart.
    Q_INVOKABLE static int columnas(qreal ancho);
    // The logo address when it may be fetched: https anywhere, or the server's
    // own scheme, host and port. None for anything else or no valid address.
    static std::optional<QUrl> urlLogoPermitida(const QString &texto, const QString &base);

    // The menu has been shown for the first time.
    Q_INVOKABLE void iniciar();
    // A card or the bell: the intake screens go through the navigation path,
    // the others are pushed as they are.
    Q_INVOKABLE void abrir(int ruta);
    // The title of the screen a path entry of this kind shows.
    Q_INVOKABLE static QString tituloDeDestino(int tipo);
    // Back from the page on show.
    Q_INVOKABLE void atras();
    // The stack kept only its first `cantidad` pages above the menu (a
    // screen went back by itself): the pages above go, and so do their
    // entries of the path.
    Q_INVOKABLE void recortarA(int cantidad);

    // Each time the menu comes into view: the unread count, then the pending
    // values of tapped notices (consignments first, then a workshop status).
    QCoro::Task<> tareaDeAparicion();
    // Clears the logo and fetches the company's logo again; a newer run
    // replaces an older one.
    QCoro::Task<> cargarLogo();

signals:
    void paginasChanged();
    void hayNoLeidasChanged();
    void cuentaChanged();
    void logoChanged();
    void porSubirChanged();

private:
    struct Pagina
    {
        quint64 clave = 0;
        RutaInicio::Ruta ruta = RutaInicio::Ruta::PorAnuncio;
        // The path entry this page shows; none for a screen the menu pushed itself.
        std::optional<AtajoDestino> destino;
    };

    void aparecer();
    void sincronizarConPath();
    void publicar(bool estabaEnMenu);
    void perfilCambiado();
    void ponerLogo(QImage imagen);

    QPointer<ProfilesViewModel> m_perfiles;
    QPointer<AtajosCoordinator> m_atajos;
    std::shared_ptr<EmpresaRepository> m_empresa;
    QPointer<QNetworkAccessManager> m_red;
    QString m_base;
    QPointer<NotificationDelegate> m_delegado;
    NotificacionesViewModel *m_avisos;
    QList<Pagina> m_paginas;
    quint64 m_siguienteClave = 1;
    QString m_perfilId;
    QImage m_logo;
    QString m_logoFuente;
    quint64 m_generacionLogo = 0;
    int m_porSubir = 0;
    bool m_iniciado = false;
};
