#pragma once

// Everything one vehicle-intake form knows: the catalogue walk (brand → model
// → year → version) with the technical sheet the server completes, the typed
// prices, mileage, VIN and technical data (kept as typed text until the body
// is built), the automatic description, the photos at full size, and the
// creation of the vehicle with its photo upload. Each intake screen owns one.
//
// Late replies never land on a newer state: every kind of request carries its
// own generation number and the model is guarded across every wait.
//
// The implementation is split by the form's parts: the fields, description
// and emptying in CrearVehiculoViewModel.cpp; the catalogue cascade in
// CrearVehiculoCatalogo.cpp; the VIN in CrearVehiculoVin.cpp; the pasted ad in
// CrearVehiculoAnuncio.cpp; the photos in CrearVehiculoFotos.cpp; the
// submission in CrearVehiculoEnvio.cpp; the consignment in
// CrearVehiculoConsigna.cpp. The catalogue helpers (CatalogoAlta.h) and the
// price reading and photo upload (EnvioVehiculo.h) are shared with the upload
// queue.

#include "AltaEnCamino.h"
#include "CatalogRepository.h"
#include "Cita.h"
#include "CameraViewModel.h"
#include "FotosPorSubirModelo.h"
#include "VehiclesRepository.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>

// What the form held when its vehicle went out, and how far the creation
// got: the form opened again from a failure's notice starts from it
// (`CrearVehiculoViewModel::restaurar`) and sends the same body, or only
// what is left once the vehicle exists.
struct BorradorAlta
{
    std::optional<MarcaCatalogo> marca;
    std::optional<ModeloCatalogo> modelo;
    std::optional<AnioCatalogo> anio;
    std::optional<VersionCatalogo> version;
    QString versionLibre;
    QStringList textos; // the typed texts, in the form's own order
    QList<QImage> fotos;
    // How far the request got (shared with it, so it is told as it ends).
    std::shared_ptr<AvanceAlta> avance;
};

class CrearVehiculoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a Aplicacion.alta")

    Q_PROPERTY(QVariantList marcas READ marcasQml NOTIFY marcasChanged)
    Q_PROPERTY(QVariantList modelos READ modelosQml NOTIFY modelosChanged)
    Q_PROPERTY(QVariantList anios READ aniosQml NOTIFY aniosChanged)
    Q_PROPERTY(QVariantList versiones READ versionesQml NOTIFY versionesChanged)
    // The year's versions have arrived and there are none: the version is
    // then a free text (not while they load, when the list may still come).
    Q_PROPERTY(bool conVersionLibre READ conVersionLibre NOTIFY versionesChanged)
    Q_PROPERTY(QString marcaId READ marcaId NOTIFY marcaSeleccionadaChanged)
    Q_PROPERTY(QString marcaNombre READ marcaNombre NOTIFY marcaSeleccionadaChanged)
    Q_PROPERTY(QString modeloId READ modeloId NOTIFY modeloSeleccionadoChanged)
    Q_PROPERTY(QString modeloNombre READ modeloNombre NOTIFY modeloSeleccionadoChanged)
    Q_PROPERTY(QString anioId READ anioId NOTIFY anioSeleccionadoChanged)
    Q_PROPERTY(QString anioTexto READ anioTexto NOTIFY anioSeleccionadoChanged)
    Q_PROPERTY(QString versionId READ versionId NOTIFY versionSeleccionadaChanged)
    Q_PROPERTY(QString versionNombre READ versionNombre NOTIFY versionSeleccionadaChanged)
    Q_PROPERTY(bool versionAutomatica READ versionAutomatica NOTIFY versionSeleccionadaChanged)
    Q_PROPERTY(QVariantList versionesSugeridas READ versionesSugeridasQml NOTIFY sugerenciasChanged)
    Q_PROPERTY(QString versionLibreSugerida READ versionLibreSugeridaTexto NOTIFY sugerenciasChanged)
    Q_PROPERTY(QVariantList correccionesAnuncio READ correccionesQml NOTIFY sugerenciasChanged)
    Q_PROPERTY(QStringList advertenciasAnuncio READ advertenciasAnuncio NOTIFY sugerenciasChanged)

    Q_PROPERTY(QString versionLibre READ versionLibre WRITE setVersionLibre NOTIFY versionLibreChanged)
    Q_PROPERTY(QString vin READ vin WRITE setVin NOTIFY vinChanged)
    Q_PROPERTY(QString precio READ precio WRITE setPrecio NOTIFY precioChanged)
    Q_PROPERTY(QString precioOferta READ precioOferta WRITE setPrecioOferta NOTIFY precioOfertaChanged)
    Q_PROPERTY(QString kilometraje READ kilometraje WRITE setKilometraje NOTIFY kilometrajeChanged)
    Q_PROPERTY(QString colorExterior READ colorExterior WRITE setColorExterior NOTIFY colorExteriorChanged)
    Q_PROPERTY(QString motor READ motor WRITE setMotor NOTIFY motorChanged)
    Q_PROPERTY(QString cilindros READ cilindros WRITE setCilindros NOTIFY cilindrosChanged)
    Q_PROPERTY(QString transmision READ transmision WRITE setTransmision NOTIFY transmisionChanged)
    Q_PROPERTY(QString combustible READ combustible WRITE setCombustible NOTIFY combustibleChanged)
    Q_PROPERTY(QString carroceria READ carroceria WRITE setCarroceria NOTIFY carroceriaChanged)
    Q_PROPERTY(QString puertas READ puertas WRITE setPuertas NOTIFY puertasChanged)
    Q_PROPERTY(QString pasajeros READ pasajeros WRITE setPasajeros NOTIFY pasajerosChanged)
    Q_PROPERTY(QString rendimiento READ rendimiento WRITE setRendimiento NOTIFY rendimientoChanged)
    Q_PROPERTY(QString tipoFactura READ tipoFactura WRITE setTipoFactura NOTIFY tipoFacturaChanged)
    Q_PROPERTY(QString descripcion READ descripcion WRITE setDescripcion NOTIFY descripcionChanged)

    Q_PROPERTY(int cantidadFotos READ cantidadFotos NOTIFY fotosChanged)
    // Which chosen files could not be read, after the last choice; empty when all could.
    Q_PROPERTY(QString avisoFotos READ avisoFotos NOTIFY avisoFotosChanged)
    // While chosen files are read: "Importando fotos… 3 de 16"; "" otherwise.
    Q_PROPERTY(QString importandoFotos READ importandoFotos NOTIFY importandoFotosChanged)
    // Chosen files are being read for this form: its photos are not complete
    // yet, so it counts as changed and is neither reviewed, sent nor queued
    // until they are in. Emptying the form gives up its readings.
    Q_PROPERTY(bool leyendoFotos READ leyendoFotos NOTIFY importandoFotosChanged)
    // The photos as the grid that shows, reorders and removes them.
    Q_PROPERTY(FotosPorSubirModelo *cuadriculaFotos READ cuadriculaFotos CONSTANT)
    Q_PROPERTY(QString versionSubtitulo READ versionSubtitulo NOTIFY versionSeleccionadaChanged)
    Q_PROPERTY(bool cargandoCatalogo READ cargandoCatalogo NOTIFY cargandoCatalogoChanged)
    Q_PROPERTY(bool enviando READ enviando NOTIFY enviandoChanged)
    Q_PROPERTY(QString error READ errorTexto NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(QStringList advertencias READ advertencias NOTIFY vehiculoCreadoChanged)
    Q_PROPERTY(bool creado READ creado NOTIFY vehiculoCreadoChanged)
    Q_PROPERTY(QString refCreado READ refCreado NOTIFY vehiculoCreadoChanged)
    // The created unit's tag link as the server sent it ("" without one).
    Q_PROPERTY(QString urlCreado READ urlCreado NOTIFY vehiculoCreadoChanged)
    Q_PROPERTY(bool faltanFotosPorSubir READ faltanFotosPorSubir NOTIFY vehiculoCreadoChanged)
    Q_PROPERTY(bool hayVinDuplicado READ hayVinDuplicado NOTIFY vinDuplicadoChanged)
    Q_PROPERTY(QString idVinDuplicado READ idVinDuplicado NOTIFY vinDuplicadoChanged)
    // The summary of a vehicle waiting in the upload queue with the same VIN ("" when none).
    Q_PROPERTY(QString vinEnLista READ vinEnLista NOTIFY vinDuplicadoChanged)
    Q_PROPERTY(int fotosComprimidas READ fotosComprimidas NOTIFY progresoFotosChanged)
    Q_PROPERTY(int fotosPorComprimir READ fotosPorComprimir NOTIFY progresoFotosChanged)

    Q_PROPERTY(QStringList camposFaltantes READ camposFaltantes NOTIFY formularioChanged)
    // "Falta: marca, modelo, …", or empty when the form can be sent.
    Q_PROPERTY(QString textoFaltantes READ textoFaltantes NOTIFY formularioChanged)
    Q_PROPERTY(bool modoConsigna READ modoConsigna NOTIFY formularioChanged)
    Q_PROPERTY(bool hayDatos READ hayDatos NOTIFY formularioChanged)
    // What leaving the intake form would lose (`hayDatos`); a consignment's
    // car, read from the appointment, holds nothing of its own. Photos being
    // imported are lost too, on any form.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What of it is not saved, in the words of the question before leaving
    // (`QueSePierde`): what was typed, what was chosen, the photos.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(QString resumen READ resumen NOTIFY formularioChanged)
    Q_PROPERTY(QString tituloVehiculo READ tituloVehiculo NOTIFY formularioChanged)
    Q_PROPERTY(QString descripcionAutomatica READ descripcionAutomatica NOTIFY formularioChanged)
    Q_PROPERTY(QString errorCifras READ errorCifras NOTIFY formularioChanged)
    // The typed prices and mileage as the review shows them ("$289,900",
    // "45,000 km"); a text that is no number shows as typed.
    Q_PROPERTY(QString precioLegible READ precioLegible NOTIFY formularioChanged)
    Q_PROPERTY(QString precioOfertaLegible READ precioOfertaLegible NOTIFY formularioChanged)
    Q_PROPERTY(QString kilometrajeLegible READ kilometrajeLegible NOTIFY formularioChanged)

public:
    CrearVehiculoViewModel(std::shared_ptr<CatalogRepository> catalogo,
                           std::shared_ptr<VehiclesRepository> vehiculos, QObject *parent = nullptr);
    ~CrearVehiculoViewModel() override;

    // Missing required fields: "marca", "modelo", "año", "versión", "precio".
    QStringList camposFaltantes() const;
    QString textoFaltantes() const;
    // The form holds something the user would lose.
    bool hayDatos() const;
    // While its vehicle is on its way nothing is lost by leaving: a refusal
    // comes back as the window's notice, which opens the form again.
    // Photos still being read are a change whatever else the form holds.
    bool cambiosSinGuardar() const { return (!m_modoConsigna && !m_enviando && hayDatos()) || leyendoFotos(); }
    bool leyendoFotos() const { return m_leyendoFotos > 0; }
    QStringList queSinGuardar() const;

    // Catalogue cascade.
    QCoro::Task<void> cargarMarcas();
    void alCambiarMarca();
    void alCambiarModelo();
    void alCambiarAnio();
    // Every assignment of a version (the same one again too) completes the sheet.
    void asignarVersion(std::optional<VersionCatalogo> version);

    QCoro::Task<void> aplicarVinDecodificado(VinDecodificado vin);
    QString descripcionAutomatica() const;
    void actualizarDescripcionAuto();
    // The form's on-demand button: writes the composed text whatever the field holds.
    Q_INVOKABLE void escribirDescripcionAutomatica();

    // Forgets the previous ad's corrections and warnings (before a new ad is resolved).
    void vaciarAvisosAnuncio();
    // True when the server's reading arrived and every list it needed loaded.
    QCoro::Task<bool> resolverAnuncio(QString texto, std::optional<qint64> anio);
    QCoro::Task<void> emparejarAnuncioLocal(QString texto, std::optional<qint64> anio);
    QCoro::Task<void> elegirVersionAutomatica(QString anioId, std::optional<QString> textoAnuncio,
                                              bool elegirSiempre, std::optional<QString> nombreVersion,
                                              std::optional<qint64> cilindrosConocidos);
    // Looks the VIN up in the inventory and in the upload queue, so the same
    // car is not loaded twice (also one queued and not uploaded yet).
    QCoro::Task<void> verificarVinDuplicado();

    QString resumen() const;
    std::optional<CrearVehiculoRequest> construirRequest() const;
    QString tituloVehiculo() const;
    // A sentence naming the typed price or mileage that cannot be read, or empty.
    QString errorCifras() const;
    // False, with that sentence as the form's error, when there is one.
    bool cifrasLegibles();
    static QString montoLegible(const QString &texto);
    // "$215,000", or "$215,000.50" when there are cents.
    static QString textoMonto(Decimal monto);
    static QString kmLegible(const QString &texto);
    QString precioLegible() const { return montoLegible(m_precio); }
    QString precioOfertaLegible() const { return montoLegible(m_precioOferta); }
    QString kilometrajeLegible() const { return kmLegible(m_kilometraje); }

    DatosAutoConsigna datosAutoConsigna() const;
    QCoro::Task<void> cargarDesdeConsigna(DatosAutoConsigna datos, std::optional<QString> vin,
                                          std::optional<qint64> kilometraje);

    // Creates the vehicle, uploads its photos and runs the follow-up
    // (`setSeguimiento`), as one request handed over to the program's
    // `EnviosEnCamino` (`ponerEnvios`): it runs to its end whatever becomes
    // of this form, and a failure told once the form is gone is a notice
    // that opens it again (`ponerReapertura`, `restaurar`). When the vehicle
    // was already created and only what follows failed, a new call sends
    // only that, never a second vehicle.
    void crear();
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    void setSeguimiento(SeguimientoAlta s) { m_seguimiento = std::move(s); }
    // What the request changes (`TrabajoEnvio::clave`): who shows that thing hears it accepted.
    void setClaveEnvio(QString clave) { m_claveEnvio = std::move(clave); }
    // How the request is named ("la carga de Nissan Versa 2019" with
    // `prefijoQue` "la carga de ") and the sentence that opens its notice
    // ("No se subió"), and the screen its notice opens (`hoja`, a page when
    // `pagina`), built with `valores` and `borradorAlta`.
    void ponerReapertura(QString prefijoQue, QString siFalla, QUrl hoja, bool pagina, QVariantMap valores = {});
    BorradorAlta borrador() const;
    // The form as `borrador` (a BorradorAlta) left it, with `falla` as its error.
    Q_INVOKABLE void restaurar(const QVariant &borrador, const QString &falla);
    QCoro::Task<void> leerFotosDeArchivos(QList<QUrl> archivos);
    void ponerImportandoFotos(const QString &texto);
    void dejarLecturasFotos();
    Q_INVOKABLE void limpiarFormulario();
    // Before another pasted ad is read: what the previous reading wrote and
    // nobody changed since (fields, description, the catalogue choices it
    // made, with what they filled in) goes, and so do its suggestions,
    // corrections and warnings; what the user typed or chose stays, and so
    // do the photos.
    void empezarOtroAnuncio();
    // After the reading: notes what it wrote, for the next one, and gives
    // back the version the user had chosen when the reading chose the same
    // year again without naming one.
    void terminarOtroAnuncio();

    // Screen entry points that start the operations above.
    Q_INVOKABLE void pedirMarcas();
    Q_INVOKABLE void elegirMarca(const QString &id);
    Q_INVOKABLE void elegirModelo(const QString &id);
    Q_INVOKABLE void elegirAnio(const QString &id);
    Q_INVOKABLE void elegirVersion(const QString &id);
    Q_INVOKABLE void usarVersionLibreSugerida();
    Q_INVOKABLE void pedirVerificacionVin();
    Q_INVOKABLE void enviar();
    Q_INVOKABLE void limpiarError();

    // Photos at full size, in upload order; the first is the principal one.
    // The chosen files are read off the window's thread and added, in order,
    // once all are read.
    Q_INVOKABLE void agregarFotosDeArchivos(const QList<QUrl> &archivos);
    void agregarFotos(const QList<QImage> &fotos);
    // The photos of this camera screen join this form at the end, each
    // one as the form was when it was taken: one still being prepared once
    // the camera closed comes all the same, and counts as being read; the
    // form emptied or gone meanwhile, it goes to no other vehicle.
    Q_INVOKABLE void recibirDe(CameraViewModel *camara);
    Q_INVOKABLE void quitarFoto(int indice);
    Q_INVOKABLE void moverFoto(int desde, int hasta);
    FotosPorSubirModelo *cuadriculaFotos() { return &m_cuadriculaFotos; }
    const QList<QImage> &fotos() const { return m_fotos; }
    void setFotos(QList<QImage> fotos);
    void vaciarCampos();

    // Read access for screens and tests.
    const QList<MarcaCatalogo> &marcas() const { return m_marcas; }
    const QList<ModeloCatalogo> &modelos() const { return m_modelos; }
    const QList<AnioCatalogo> &anios() const { return m_anios; }
    const QList<VersionCatalogo> &versiones() const { return m_versiones; }
    bool conVersionLibre() const { return m_anio && !m_versionesEnCamino && m_versiones.isEmpty(); }
    const std::optional<MarcaCatalogo> &marcaSeleccionada() const { return m_marca; }
    const std::optional<ModeloCatalogo> &modeloSeleccionado() const { return m_modelo; }
    const std::optional<AnioCatalogo> &anioSeleccionado() const { return m_anio; }
    const std::optional<VersionCatalogo> &versionSeleccionada() const { return m_version; }
    const std::optional<QString> &versionAutomaticaId() const { return m_versionAutomaticaId; }
    const QList<VersionCatalogo> &versionesSugeridas() const { return m_versionesSugeridas; }
    const std::optional<QString> &versionLibreSugerida() const { return m_versionLibreSugerida; }
    const QList<ResolucionAnuncio::Correccion> &correccionesAnuncio() const { return m_correcciones; }
    QStringList advertenciasAnuncio() const { return m_advertenciasAnuncio; }
    const std::optional<QString> &error() const { return m_error; }
    // The vehicle the request this form follows created, if it got that far.
    const std::optional<VehiculoCreado> &vehiculoCreado() const
    {
        static const std::optional<VehiculoCreado> ninguno;
        return m_avance ? m_avance->creado : ninguno;
    }
    const std::optional<VehiculoResumen> &vinDuplicado() const { return m_vinDuplicado; }
    const QHash<QString, QString> &valoresAuto() const { return m_valoresAuto; }
    qint64 tokenCompletar() const { return m_tokenCompletar; }
    bool modoConsigna() const { return m_modoConsigna; }
    void setModoConsigna(bool v)
    {
        m_modoConsigna = v;
        emit formularioChanged();
    }

    // Direct choices (the pickers store them, then call the level's alCambiar…).
    void setMarcaSeleccionada(std::optional<MarcaCatalogo> m);
    void setModeloSeleccionado(std::optional<ModeloCatalogo> m);
    void setAnioSeleccionado(std::optional<AnioCatalogo> a);

    // Writes a derived value into a technical field unless the user typed it.
    void asignarAuto(const QString &clave, const std::optional<QString> &valor);

    QVariantList marcasQml() const;
    QVariantList modelosQml() const;
    QVariantList aniosQml() const;
    QVariantList versionesQml() const;
    QVariantList versionesSugeridasQml() const;
    QVariantList correccionesQml() const;
    QString marcaId() const { return m_marca ? m_marca->id : QString(); }
    QString marcaNombre() const { return m_marca ? m_marca->nombre : QString(); }
    QString modeloId() const { return m_modelo ? m_modelo->id : QString(); }
    QString modeloNombre() const { return m_modelo ? m_modelo->nombre : QString(); }
    QString anioId() const { return m_anio ? m_anio->id : QString(); }
    QString anioTexto() const { return m_anio ? QString::number(m_anio->anio) : QString(); }
    QString versionId() const { return m_version ? m_version->id : QString(); }
    QString versionNombre() const { return m_version ? m_version->nombre : QString(); }
    QString versionSubtitulo() const { return m_version ? m_version->subtitulo().value_or(QString()) : QString(); }
    bool versionAutomatica() const { return m_version && m_versionAutomaticaId == m_version->id; }
    QString versionLibreSugeridaTexto() const { return m_versionLibreSugerida.value_or(QString()); }

    QString versionLibre() const { return m_versionLibre; }
    QString vin() const { return m_vin; }
    QString precio() const { return m_precio; }
    QString precioOferta() const { return m_precioOferta; }
    QString kilometraje() const { return m_kilometraje; }
    QString colorExterior() const { return m_colorExterior; }
    QString motor() const { return m_motor; }
    QString cilindros() const { return m_cilindros; }
    QString transmision() const { return m_transmision; }
    QString combustible() const { return m_combustible; }
    QString carroceria() const { return m_carroceria; }
    QString puertas() const { return m_puertas; }
    QString pasajeros() const { return m_pasajeros; }
    QString rendimiento() const { return m_rendimiento; }
    QString tipoFactura() const { return m_tipoFactura; }
    QString descripcion() const { return m_descripcion; }
    void setVersionLibre(const QString &v);
    void setVin(const QString &v);
    void setPrecio(const QString &v);
    void setPrecioOferta(const QString &v);
    void setKilometraje(const QString &v);
    void setColorExterior(const QString &v);
    void setMotor(const QString &v);
    void setCilindros(const QString &v);
    void setTransmision(const QString &v);
    void setCombustible(const QString &v);
    void setCarroceria(const QString &v);
    void setPuertas(const QString &v);
    void setPasajeros(const QString &v);
    void setRendimiento(const QString &v);
    void setTipoFactura(const QString &v);
    void setDescripcion(const QString &v);

    int cantidadFotos() const { return static_cast<int>(m_fotos.size()); }
    QString avisoFotos() const { return m_avisoFotos; }
    QString importandoFotos() const { return m_importandoFotos; }
    bool cargandoCatalogo() const { return m_pedidosCatalogo > 0; }
    bool enviando() const { return m_enviando; }
    QString errorTexto() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    QStringList advertencias() const { return m_advertencias; }
    bool creado() const { return vehiculoCreado().has_value(); }
    QString refCreado() const { return vehiculoCreado() ? vehiculoCreado()->ref : QString(); }
    QString urlCreado() const
    {
        return vehiculoCreado() && vehiculoCreado()->qr ? vehiculoCreado()->qr->url : QString();
    }
    bool faltanFotosPorSubir() const { return m_fotosPendientes; }
    bool hayVinDuplicado() const { return m_vinDuplicado.has_value(); }
    QString idVinDuplicado() const { return m_vinDuplicado ? m_vinDuplicado->id : QString(); }
    QString vinEnLista() const { return m_vinEnLista; }
    // How the VIN check looks into the upload queue: the summary of a
    // vehicle there with this (trimmed, upper-cased) VIN, or none.
    using BuscarEnLista = std::function<std::optional<QString>(const QString &vin)>;
    void setBuscarEnLista(BuscarEnLista buscar) { m_buscarEnLista = std::move(buscar); }
    int fotosComprimidas() const { return m_fotosComprimidas; }
    int fotosPorComprimir() const { return m_fotosPorComprimir; }

signals:
    void cambiosSinGuardarChanged();
    void marcasChanged();
    void modelosChanged();
    void aniosChanged();
    void versionesChanged();
    void marcaSeleccionadaChanged();
    void modeloSeleccionadoChanged();
    void anioSeleccionadoChanged();
    void versionSeleccionadaChanged();
    void sugerenciasChanged();
    void versionLibreChanged();
    void vinChanged();
    void precioChanged();
    void precioOfertaChanged();
    void kilometrajeChanged();
    void colorExteriorChanged();
    void motorChanged();
    void cilindrosChanged();
    void transmisionChanged();
    void combustibleChanged();
    void carroceriaChanged();
    void puertasChanged();
    void pasajerosChanged();
    void rendimientoChanged();
    void tipoFacturaChanged();
    void descripcionChanged();
    void fotosChanged();
    void avisoFotosChanged();
    void importandoFotosChanged();
    void cargandoCatalogoChanged();
    void enviandoChanged();
    void errorChanged();
    void vehiculoCreadoChanged();
    void vinDuplicadoChanged();
    void progresoFotosChanged();
    // Any published value changed (the derived texts and the description wait on it).
    void formularioChanged();
    // A creation (with its photos) ended well.
    void vehiculoListo();

private slots:
    void alCambiarAlgo();

private:
    using Senal = void (CrearVehiculoViewModel::*)();
    // The typed text fields: the technical ones carry the key that derived
    // values are written under; those a consignment carries name its member.
    struct CampoTexto
    {
        QString CrearVehiculoViewModel::*campo;
        Senal senal;
        const char *clave;
        std::optional<QString> DatosAutoConsigna::*consigna;
    };
    static std::span<const CampoTexto> camposTexto();
    void ponerTexto(QString &campo, const QString &valor, Senal senal);
    QString *campoPorClave(const QString &clave, Senal *senal);
    void ponerError(std::optional<QString> e);
    QStringList partesCatalogo() const;

    // Catalogue cascade (CrearVehiculoCatalogo.cpp).
    void empezarCatalogo();
    void terminarCatalogo();
    void setVersiones(QList<VersionCatalogo> v);
    // A picker's list for the choice above it: kept unless that choice changed
    // meanwhile (`gen` against what `genActual` holds then), else `error` is shown.
    template <class T>
    QCoro::Task<void> cargarNivel(std::function<QCoro::Task<QList<T>>()> pedir, quint64 gen,
                                  const quint64 *genActual, std::function<void(QList<T>)> poner, QString error);
    QCoro::Task<void> cargarModelosDe(MarcaCatalogo marca, quint64 gen);
    QCoro::Task<void> cargarAniosDe(ModeloCatalogo modelo, quint64 gen);
    QCoro::Task<void> cargarVersionesDe(AnioCatalogo anio, quint64 gen);
    QCoro::Task<void> completarFicha(std::optional<QString> versionId, std::optional<QString> modeloId,
                                     qint64 token);
    // One walk down the catalogue from outside data (a decoded VIN, an ad, a
    // consignment): each level is chosen from its list and selected as the
    // pickers would, which starts the pickers' own loading too.
    struct Recorrido
    {
        // A level's choice among its loaded list. An empty function ends the
        // walk before that list is asked for; no choice ends it after.
        std::function<std::optional<MarcaCatalogo>(const QList<MarcaCatalogo> &)> marca;
        std::function<std::optional<ModeloCatalogo>(const QList<ModeloCatalogo> &)> modelo;
        std::function<std::optional<AnioCatalogo>(const QList<AnioCatalogo> &)> anio;
        // After the year, its versions are loaded into the picker.
        bool cargarVersiones = false;
        // Loaded models and years become the pickers' lists.
        bool guardarListas = false;
        // A list that arrives after the level above changed ends the walk.
        bool respetarCambios = true;
    };
    struct FinRecorrido
    {
        bool falla = false; // a list could not be loaded
        std::optional<AnioCatalogo> anio;
        bool versionesCargadas = false;
    };
    QCoro::Task<FinRecorrido> recorrerCatalogo(Recorrido r);

    // Pasted ad (CrearVehiculoAnuncio.cpp).
    void escribirDerivados(const ResolucionAnuncio::Derivados &d);
    // The typed texts, in the order of camposTexto().
    QStringList textosActuales() const;
    QStringList catalogoActual() const;
    // What one reading of an ad left in the form: the texts it changed (by
    // their place in camposTexto()) and, when it changed them, the catalogue
    // choices (brand, model, year and version ids).
    struct LecturaAnuncio
    {
        QHash<int, QString> textos;
        std::optional<QStringList> catalogo;
    };
    std::optional<LecturaAnuncio> m_lecturaAnuncio;
    QStringList m_textosAntesDeLeer;
    QStringList m_catalogoAntesDeLeer;
    std::optional<VersionCatalogo> m_versionDelUsuario;

    // Photos (CrearVehiculoFotos.cpp).
    void fotosCambiadas();

    // Submission and upload (CrearVehiculoEnvio.cpp).
    void empezarEnvio();
    EnviosEnCamino *envios();
    // The form follows this creation's progress (and no other's).
    void seguirAvance(std::shared_ptr<AvanceAlta> avance);
    void alTerminarEnvio(bool aceptado, const QString &falla);
    void terminarEnvio();

    std::shared_ptr<CatalogRepository> m_catalogo;
    std::shared_ptr<VehiclesRepository> m_vehiculos;

    QList<MarcaCatalogo> m_marcas;
    QList<ModeloCatalogo> m_modelos;
    QList<AnioCatalogo> m_anios;
    QList<VersionCatalogo> m_versiones;
    std::optional<MarcaCatalogo> m_marca;
    std::optional<ModeloCatalogo> m_modelo;
    std::optional<AnioCatalogo> m_anio;
    std::optional<VersionCatalogo> m_version;
    QString m_versionLibre;
    std::optional<QString> m_versionAutomaticaId;
    QList<VersionCatalogo> m_versionesSugeridas;
    std::optional<QString> m_versionLibreSugerida;
    QList<ResolucionAnuncio::Correccion> m_correcciones;
    QStringList m_advertenciasAnuncio;
    QString m_vin;
    QString m_precio;
    QString m_precioOferta;
    QString m_kilometraje;
    QString m_colorExterior;
    QString m_motor;
    QString m_cilindros;
    QString m_transmision;
    QString m_combustible;
    QString m_carroceria;
    QString m_puertas;
    QString m_pasajeros;
    QString m_rendimiento;
    QString m_tipoFactura;
    QString m_descripcion;
    QList<QImage> m_fotos;
    // Mirrors m_fotos; its own changes (made in the grid) come back into m_fotos.
    FotosPorSubirModelo m_cuadriculaFotos;
    bool m_copiandoACuadricula = false;
    int m_pedidosCatalogo = 0;
    bool m_enviando = false;
    std::optional<QString> m_error;
    QStringList m_advertencias;
    QString m_avisoFotos;
    QString m_importandoFotos;
    // Counts the readings of chosen files: only the latest one shows its progress.
    quint64 m_lecturasFotos = 0;
    // Readings of this form's photos not ended yet, and how to give them up.
    int m_leyendoFotos = 0;
    lectura::Abandono m_abandonoFotos;
    std::optional<VehiculoResumen> m_vinDuplicado;
    QString m_vinEnLista;
    BuscarEnLista m_buscarEnLista;
    bool m_modoConsigna = false;
    QString m_ultimaDescripcionAuto;
    QHash<QString, QString> m_valoresAuto;
    qint64 m_tokenCompletar = 0;

    // The vehicle exists on the server but its photos did not arrive.
    bool m_fotosPendientes = false;
    // The request handed over and how far it got; its follow-up; the window's record.
    std::shared_ptr<AvanceAlta> m_avance;
    SeguimientoAlta m_seguimiento;
    QPointer<EnviosEnCamino> m_envios;
    QPointer<EnvioEnCurso> m_envio;
    QString m_claveEnvio;
    // Only a form without the window's record (a test) sends through one of its own.
    std::unique_ptr<EnviosEnCamino> m_enviosPropios;
    QString m_prefijoQue = QStringLiteral("la carga de ");
    QString m_siFalla = QStringLiteral("No se subió");
    QUrl m_hojaReabrir;
    bool m_reabrirPagina = true;
    QVariantMap m_valoresReabrir;
    int m_fotosComprimidas = 0;
    int m_fotosPorComprimir = 0;
    quint64 m_genModelos = 0;
    quint64 m_genAnios = 0;
    quint64 m_genVersiones = 0;
    bool m_versionesEnCamino = false; // the chosen year's versions not answered yet
    quint64 m_genEleccion = 0;
    quint64 m_genDuplicado = 0;
    QTimer m_temporizadorDescripcion;
};
