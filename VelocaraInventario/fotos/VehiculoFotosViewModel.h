#pragma once

// The photo manager of one inventory vehicle: its server photos in display
// order and every change staff make to them (upload, delete, rotate,
// principal, order, retake, backgrounds), the company's background settings
// and photo guide, a guided shot sequence, the selection of the delete mode,
// the export to the Pictures folder, and the 6-second reloads while the
// server replaces backgrounds and the screen is shown.
//
// Long operations are counted, not flagged: `subiendo` stays true while any of
// the overlapping uploads, batch deletions or retakes still runs. A retake
// never loses a photo: the new picture is uploaded first, the old one is
// removed only once the new one is listed, and the order is saved last with
// the new one in the old one's place; a failure at any step stops there with
// both photos (or the old one) still on the server. The three steps are one
// request: leaving the screen at any step lets it finish, and a refusal at any
// step the screen is not on show to say is the window's notice; a refused
// upload keeps its picture as a refused upload's photos are, a later step
// keeps nothing (the new photo is already up).
//
// Every upload and every change of the photos is the program's own request
// (`EnviosEnCamino::enviar`), handed over whole with what it sends (the files
// to read or the pictures, the vehicle, the repository): leaving the screen,
// or the collection of this object, never stops or decides it. While the
// screen is there it shows the outcome; else a refusal is the window's
// notice. A refused upload keeps its JPEGs (`fotosSinSubir`) until they are
// sent again ("Subir de nuevo", also on the screen its notice opens again)
// or dropped (closing the notice, or leaving the screen after its question);
// they have one owner: the screen that said the refusal itself, or else the
// notice (and the screen it opens again). Photos that cannot be kept are
// said so in the failure.

#include "CameraViewModel.h"
#include "EmpresaRepository.h"
#include "EnviosEnCamino.h"
#include "GalleryExporter.h"
#include "InventoryRepository.h"
#include "ModeloFotos.h"
#include "VehiclesRepository.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// How far a retake got, for the screen that shows its outcome.
struct AvanceRetoma;

// How far an upload handed over got reading its files, for the screen that
// may still be there to show it; and how many photos it sent.

class AvanceSubida : public QObject
{
    Q_OBJECT

public:
    int enviadas = 0;

signals:
    // "Importando fotos… 3 de 16".
    void importando(const QString &texto);
    // The files are read; what the user should know of them ("" all read).
    void leidas(const QString &aviso);
};

class VehiculoFotosViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString vehiculoId READ vehiculoId CONSTANT)
    Q_PROPERTY(QString nombreVehiculo READ nombreVehiculo CONSTANT)
    Q_PROPERTY(ModeloFotos *fotos READ fotos CONSTANT)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool subiendo READ subiendo NOTIFY subiendoChanged)
    // The last failure, one sentence; "" when none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // A note that is no failure (files skipped on import); "" when none.
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)
    // While chosen files are read: "Importando fotos… 3 de 16"; "" otherwise.
    Q_PROPERTY(QString importando READ importando NOTIFY importandoChanged)
    Q_PROPERTY(bool fondosActivos READ fondosActivos NOTIFY fondosChanged)
    Q_PROPERTY(bool fondosAutomaticos READ fondosAutomaticos NOTIFY fondosChanged)
    Q_PROPERTY(bool procesandoFondos READ procesandoFondos NOTIFY procesandoFondosChanged)
    // The company's guide has shots: a guided sequence can be begun.
    Q_PROPERTY(bool hayGuia READ hayGuia NOTIFY fondosChanged)
    Q_PROPERTY(int pasoGuia READ pasoGuia NOTIFY guiaChanged)
    Q_PROPERTY(int totalTomas READ totalTomas NOTIFY guiaChanged)
    Q_PROPERTY(bool hayTomaActual READ hayTomaActual NOTIFY guiaChanged)
    Q_PROPERTY(QString etiquetaToma READ etiquetaToma NOTIFY guiaChanged)
    Q_PROPERTY(QString indicacionToma READ indicacionToma NOTIFY guiaChanged)
    // Selection mode and its chosen photo ids.
    Q_PROPERTY(bool seleccionando READ seleccionando WRITE setSeleccionando NOTIFY seleccionChanged)
    Q_PROPERTY(QStringList seleccionadas READ seleccionadas NOTIFY seleccionChanged)
    Q_PROPERTY(int cantidadSeleccionadas READ cantidadSeleccionadas NOTIFY seleccionChanged)
    // The photo being dragged ("" when none).
    Q_PROPERTY(QString fotoArrastrada READ fotoArrastrada NOTIFY fotoArrastradaChanged)
    // Export to the Pictures folder.
    Q_PROPERTY(bool descargando READ descargando NOTIFY descargaChanged)
    Q_PROPERTY(QString errorDescarga READ errorDescarga NOTIFY descargaChanged)
    Q_PROPERTY(QString resultadoDescarga READ resultadoDescarga NOTIFY descargaChanged)
    Q_PROPERTY(QString carpetaDescarga READ carpetaDescarga NOTIFY descargaChanged)
    // The photos of a refused upload waiting to be sent again (file addresses, in order).
    Q_PROPERTY(QList<QUrl> fotosSinSubir READ fotosSinSubir NOTIFY sinSubirChanged)
    // Leaving drops the photos waiting to be sent again: every way out asks.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)

public:
    using Notificador = std::function<void(const QString &titulo, const QString &cuerpo)>;
    using Planos = QList<std::optional<QString>>;

    VehiculoFotosViewModel(QString vehiculoId, QString nombreVehiculo, QString referencia,
                           std::shared_ptr<InventoryRepository> inventario,
                           std::shared_ptr<VehiclesRepository> vehiculos,
                           std::shared_ptr<EmpresaRepository> empresa,
                           std::shared_ptr<GalleryExporter> exportador, QObject *parent = nullptr);
    ~VehiculoFotosViewModel() override;

    void setNotificador(Notificador n) { m_notificar = std::move(n); }
    void setIntervaloVigilancia(int ms);
    // Whether the screen still asks the server, now and then, for photos in process.
    bool vigilando() const { return m_vigilancia.isActive(); }

    QString vehiculoId() const { return m_vehiculoId; }
    QString nombreVehiculo() const { return m_nombre; }
    ModeloFotos *fotos() { return &m_fotos; }
    const QList<FotoItem> &listaFotos() const { return m_fotos.lista(); }
    bool cargando() const { return m_cargando > 0; }
    bool subiendo() const { return m_ocupadas > 0; }
    QString error() const { return m_error; }
    QString aviso() const { return m_aviso; }
    QString importando() const { return m_importando; }
    const std::optional<FondosConfig> &fondos() const { return m_fondos; }
    const std::optional<GuiaFotos> &guia() const { return m_guia; }
    bool fondosActivos() const { return m_fondos && m_fondos->activo; }
    bool fondosAutomaticos() const { return m_fondos && m_fondos->automatico; }
    bool procesandoFondos() const;
    bool hayGuia() const { return m_guia && !m_guia->tomas.isEmpty(); }
    int pasoGuia() const { return m_pasoGuia; }
    int totalTomas() const { return int(m_tomasGuia.size()); }
    std::optional<GuiaFotos::Toma> tomaActual() const;
    bool hayTomaActual() const { return tomaActual().has_value(); }
    QString etiquetaToma() const;
    QString indicacionToma() const;
    const QList<GuiaFotos::Toma> &tomasGuia() const { return m_tomasGuia; }
    int cantidadCapturasGuia() const { return int(m_capturasGuia.size()); }
    bool seleccionando() const { return m_seleccionando; }
    void setSeleccionando(bool valor);
    QStringList seleccionadas() const;
    int cantidadSeleccionadas() const { return int(m_seleccionadas.size()); }
    QString fotoArrastrada() const { return m_arrastrada; }
    bool descargando() const { return m_descargando; }
    QString errorDescarga() const { return m_errorDescarga; }
    QString resultadoDescarga() const { return m_resultadoDescarga; }
    QString carpetaDescarga() const { return m_carpetaDescarga; }
    QList<QUrl> fotosSinSubir() const { return m_urlsSinSubir; }
    bool cambiosSinGuardar() const { return !m_sinSubir.isEmpty(); }
    QStringList queSinGuardar() const;

    // --- The operations (each catches its own failure) ----------------------
    QCoro::Task<void> cargar();
    QCoro::Task<void> subir(QList<QImage> imagenes, Planos planos);
    QCoro::Task<void> eliminar(QString fotoId);
    QCoro::Task<bool> eliminarVarias(QSet<QString> ids);
    QCoro::Task<void> girar(QString fotoId, int grados);
    QCoro::Task<void> marcarPrincipal(QString fotoId);
    QCoro::Task<void> mover(QString fotoId, int desplazamiento);
    QCoro::Task<void> ponerPrimera(QString fotoId);
    QCoro::Task<void> guardarOrden();
    QCoro::Task<void> retomar(QString fotoId, QImage imagen);
    QCoro::Task<void> cargarMarcaYGuia();
    QCoro::Task<void> cambiarFondo(QString fotoId, std::optional<QString> tipo);
    QCoro::Task<void> cambiarFondoDeTodas();
    QCoro::Task<void> volverAOriginal(QString fotoId);
    QCoro::Task<void> subirCapturasGuia();
    QCoro::Task<void> descargarFotos();
    // Images of the chosen files (the first 16), uploaded in one request; the
    // files that are no readable image are counted in `aviso`.
    QCoro::Task<void> agregarDeArchivos(QList<QUrl> archivos);

    // --- What the screen calls ----------------------------------------------
    // Where the requests go: a failure the screen cannot show (it was left)
    // is the window's notice, which opens the photos of `vehiculo` (a
    // VehiculoListado) again.
    void ponerEnvios(EnviosEnCamino *envios, QVariant vehiculo)
    {
        m_envios = envios;
        m_vehiculoListado = std::move(vehiculo);
    }
    // The screen opened again from a failed upload's notice says why it failed.
    Q_INVOKABLE void mostrarFalla(const QString &texto) { ponerError(texto); }
    // ... and takes the photos that upload kept (its key, from the notice).
    Q_INVOKABLE void recuperarSinSubir(const QString &clave);
    // Sends the photos of a refused upload again, as they were.
    Q_INVOKABLE void subirDeNuevo();
    // The screen is gone (its page left the stack, after asking when photos
    // wait here): the requests on their way are no longer its to show, and
    // the photos waiting to be sent again are dropped.
    Q_INVOKABLE void alSalir();
    Q_INVOKABLE void alAparecer();
    Q_INVOKABLE void alDesaparecer();
    Q_INVOKABLE void pedirCarga();
    Q_INVOKABLE void pedirArchivos(const QList<QUrl> &archivos);
    // A picture of the free camera: uploaded at once, on its own.
    Q_INVOKABLE void subirCaptura(const QImage &imagen);
    // Every picture of this free camera is uploaded so, also one that comes
    // out after the camera was closed, the screen left or this object
    // collected (then as a request of its own, its refusal a notice).
    Q_INVOKABLE void recibirDe(CameraViewModel *camara);
    Q_INVOKABLE void pedirEliminar(const QString &fotoId);
    Q_INVOKABLE void pedirGirar(const QString &fotoId, int grados);
    Q_INVOKABLE void pedirPrincipal(const QString &fotoId);
    Q_INVOKABLE void pedirMover(const QString &fotoId, int desplazamiento);
    Q_INVOKABLE void pedirPonerPrimera(const QString &fotoId);
    Q_INVOKABLE void pedirRetomar(const QString &fotoId, const QImage &imagen);
    // "Cambiar fondo" of a photo: true when it was sent; false when the photo
    // has no shot plan and the screen must ask what it shows.
    Q_INVOKABLE bool pedirCambiarFondo(const QString &fotoId);
    // The answer of "¿Qué muestra esta foto?": "EXTERIOR" or "CABINA".
    Q_INVOKABLE void pedirCambiarFondoConTipo(const QString &fotoId, const QString &tipo);
    Q_INVOKABLE void pedirCambiarFondoDeTodas();
    Q_INVOKABLE void pedirVolverAOriginal(const QString &fotoId);
    Q_INVOKABLE void pedirDescarga();
    // Shows the folder the last download went to in the file manager.
    Q_INVOKABLE void abrirCarpetaDescarga() const;
    // Whether the photo is being replaced a background (no rotate, no background entries).
    Q_INVOKABLE bool fondoOcupado(const QString &fondoEstado) const;

    // Drag and drop: the dragged photo takes the place of the one under the
    // pointer (the list changes at once); the drop saves the whole order.
    Q_INVOKABLE void empezarArrastre(const QString &fotoId);
    Q_INVOKABLE void arrastrarSobre(const QString &fotoId);
    Q_INVOKABLE void soltarArrastre();

    // Selection mode.
    Q_INVOKABLE void alternarSeleccion(const QString &fotoId);
    Q_INVOKABLE void seleccionarTodasOQuitar();
    Q_INVOKABLE bool estaSeleccionada(const QString &fotoId) const { return m_seleccionadas.contains(fotoId); }
    Q_INVOKABLE void eliminarSeleccionadas();

    // Guided sequence over the company's guide, in its order.
    Q_INVOKABLE bool iniciarGuia();
    // Records the picture for the current shot and moves on; true when no shot is left.
    Q_INVOKABLE bool guardarCapturaGuia(const QImage &imagen);
    // Skips the current shot; true when no shot is left.
    Q_INVOKABLE bool saltarToma();
    Q_INVOKABLE void terminarGuia();

signals:
    void cargandoChanged();
    void subiendoChanged();
    void errorChanged();
    void avisoChanged();
    void importandoChanged();
    void fondosChanged();
    void procesandoFondosChanged();
    void guiaChanged();
    void seleccionChanged();
    void fotoArrastradaChanged();
    void descargaChanged();
    // A confirmed deletion of the selection ended (selection mode is left).
    void eliminacionTerminada(bool todoBien);
    void sinSubirChanged();
    void cambiosSinGuardarChanged();

private:
    using Accion = std::function<QCoro::Task<void>(VehiclesRepository &, const QString &)>;
    // What the screen does with a request's outcome (`falla` none: accepted);
    // `escuchado`: it was this screen that said it (false: the window's notice did too).
    using AlTerminar = std::function<QCoro::Task<void>(std::optional<QString> falla, bool escuchado)>;
    // Hands the request over; ends once this object showed its outcome (or went).
    QCoro::Task<void> entregar(TrabajoEnvio trabajo, AlTerminar alTerminar);
    // A change of the photos handed over whole, named by `que` and `siFalla`.
    QCoro::Task<void> cambiar(QString que, QString siFalla, Accion accion, QString error, AlTerminar alTerminar);
    // An upload of files (`archivos`), pictures (`imagenes`, with `planos`) or
    // of the photos a refused one kept (`clave`, with neither).
    QCoro::Task<void> entregarSubida(QList<QUrl> archivos, QList<QImage> imagenes, Planos planos, QString clave,
                                     int cuantas);
    QCoro::Task<void> alTerminarSubida(std::shared_ptr<AvanceSubida> avance, QString cuenta, QString clave,
                                       std::optional<QString> falla, bool aLaVista);
    QCoro::Task<void> alTerminarCambio(std::optional<QString> falla, bool recargar);
    QCoro::Task<void> alTerminarEliminar(std::optional<QString> falla, QString fotoId);
    QCoro::Task<void> alTerminarEliminarVarias(std::optional<QString> falla, std::shared_ptr<bool> bien);
    QCoro::Task<void> alTerminarOrden(std::optional<QString> falla);
    QCoro::Task<void> alTerminarRetoma(std::shared_ptr<AvanceRetoma> avance, QString cuenta, QString clave,
                                       std::optional<QString> falla, bool aLaVista);
    EnviosEnCamino *envios();
    EnviosEnCamino::Reapertura reapertura(const QString &cuenta = {}, const QString &clave = {}) const;
    void ponerSinSubir(const QString &cuenta, const QStringList &claves);
    QCoro::Task<void> accionYRecargar(QString que, QString siFalla, Accion accion, QString error);
    void ponerError(const QString &texto);
    void ponerAviso(const QString &texto);
    void ponerImportando(const QString &texto);
    void ocupar();
    void liberar();
    void revisarVigilancia();
    void ponerFondos(std::optional<FondosConfig> fondos);

    QString m_vehiculoId;
    QString m_nombre;
    QString m_referencia;
    std::shared_ptr<InventoryRepository> m_inventario;
    std::shared_ptr<VehiclesRepository> m_vehiculos;
    std::shared_ptr<EmpresaRepository> m_empresa;
    std::shared_ptr<GalleryExporter> m_exportador;
    Notificador m_notificar;

    ModeloFotos m_fotos;
    int m_cargando = 0;
    int m_ocupadas = 0;
    quint64 m_generacionCarga = 0;
    QString m_error;
    QString m_aviso;
    QString m_importando;
    // Counts the readings of chosen files: only the latest one shows its progress.
    quint64 m_lecturasArchivos = 0;
    std::optional<FondosConfig> m_fondos;
    std::optional<GuiaFotos> m_guia;
    bool m_pidiendoMarca = false;
    QList<GuiaFotos::Toma> m_tomasGuia;
    int m_pasoGuia = 0;
    QList<QPair<QImage, QString>> m_capturasGuia;
    bool m_seleccionando = false;
    QSet<QString> m_seleccionadas;
    QString m_arrastrada;
    bool m_descargando = false;
    QString m_errorDescarga;
    QString m_resultadoDescarga;
    QString m_carpetaDescarga;
    bool m_visible = false;
    bool m_procesandoAntes = false;
    QTimer m_vigilancia;
    QPointer<EnviosEnCamino> m_envios;
    QVariant m_vehiculoListado;
    QList<QPointer<EnvioEnCurso>> m_enCurso;
    // The free cameras whose pictures go up (`recibirDe`).
    QList<QPointer<CameraViewModel>> m_camaras;
    // The screen is gone (`alSalir`): nothing new is its to show.
    bool m_salido = false;
    // The refused upload's photos shown here, waiting: its account and key.
    QString m_cuentaSinSubir;
    QStringList m_sinSubir;
    QList<QUrl> m_urlsSinSubir;
};
