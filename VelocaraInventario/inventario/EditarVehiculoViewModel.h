#pragma once

// The state behind the vehicle edit form: every editable value of one vehicle
// as text or flag, seeded from the vehicle as the server sent it (a list keeps
// its texts cut to a row's length, so the form opened from a list first asks
// the server for the whole vehicle, and only then can be saved); the
// catalogue walk (brand → model → year → version) for the form's choosers; the
// sale flow of the status picker; and the save as one partial update.

#include "ActualizarVehiculoRequest.h"
#include "CatalogRepository.h"
#include "EnviosEnCamino.h"
#include "InventoryRepository.h"
#include "VehiclesRepository.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

class EditarVehiculoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")

    // The vehicle the form was seeded from (for the expenses link and the
    // sections that other areas embed).
    Q_PROPERTY(QVariant vehiculo READ vehiculo NOTIFY vehiculoChanged)
    Q_PROPERTY(QString vehiculoId READ vehiculoId CONSTANT)
    // The form holds the whole vehicle and may be shown and saved; while the
    // whole vehicle is asked for, `cargandoVehiculo`, and after a failure its
    // sentence in `errorVehiculo`.
    Q_PROPERTY(bool vehiculoCompleto READ vehiculoCompleto NOTIFY vehiculoChanged)
    Q_PROPERTY(bool cargandoVehiculo READ cargandoVehiculo NOTIFY cargaVehiculoChanged)
    Q_PROPERTY(QString errorVehiculo READ errorVehiculo NOTIFY cargaVehiculoChanged)
    // A save of this vehicle made before the form opened is still on its way:
    // the form reads the vehicle once it answered.
    Q_PROPERTY(bool esperandoGuardado READ esperandoGuardado NOTIFY cargaVehiculoChanged)

    // Catalogue choice.
    Q_PROPERTY(QVariantList marcas READ marcas NOTIFY marcasChanged)
    Q_PROPERTY(QVariantList modelos READ modelos NOTIFY modelosChanged)
    Q_PROPERTY(QVariantList versiones READ versiones NOTIFY versionesChanged)
    Q_PROPERTY(QString marcaId READ marcaId NOTIFY marcaChanged)
    Q_PROPERTY(QString marcaNombre READ marcaNombre NOTIFY marcaChanged)
    Q_PROPERTY(QString modeloId READ modeloId NOTIFY modeloChanged)
    Q_PROPERTY(QString modeloNombre READ modeloNombre NOTIFY modeloChanged)
    Q_PROPERTY(QString anio MEMBER m_anio NOTIFY anioChanged)
    Q_PROPERTY(QString versionSeleccionadaId READ versionSeleccionadaId NOTIFY versionSeleccionadaChanged)
    Q_PROPERTY(QString versionSeleccionadaNombre READ versionSeleccionadaNombre NOTIFY versionSeleccionadaChanged)
    Q_PROPERTY(QString versionLibre MEMBER m_versionLibre NOTIFY versionLibreChanged)
    Q_PROPERTY(bool cargandoCatalogo READ cargandoCatalogo NOTIFY cargandoCatalogoChanged)

    // Prices, identification, status.
    Q_PROPERTY(QString precio MEMBER m_precio NOTIFY precioChanged)
    Q_PROPERTY(QString precioOferta MEMBER m_precioOferta NOTIFY precioOfertaChanged)
    Q_PROPERTY(QString descuento MEMBER m_descuento NOTIFY descuentoChanged)
    Q_PROPERTY(QString vin MEMBER m_vin NOTIFY vinChanged)
    Q_PROPERTY(QString estado MEMBER m_estado NOTIFY estadoChanged)
    Q_PROPERTY(QString vendidoPor MEMBER m_vendidoPor NOTIFY vendidoPorChanged)
    Q_PROPERTY(QString precioFinal MEMBER m_precioFinal NOTIFY precioFinalChanged)

    // Technical data.
    Q_PROPERTY(QString kilometraje MEMBER m_kilometraje NOTIFY kilometrajeChanged)
    Q_PROPERTY(QString colorExterior MEMBER m_colorExterior NOTIFY colorExteriorChanged)
    Q_PROPERTY(QString colorInterior MEMBER m_colorInterior NOTIFY colorInteriorChanged)
    Q_PROPERTY(QString motor MEMBER m_motor NOTIFY motorChanged)
    Q_PROPERTY(QString cilindros MEMBER m_cilindros NOTIFY cilindrosChanged)
    Q_PROPERTY(QString potenciaHp MEMBER m_potenciaHp NOTIFY potenciaHpChanged)
    Q_PROPERTY(QString puertas MEMBER m_puertas NOTIFY puertasChanged)
    Q_PROPERTY(QString pasajeros MEMBER m_pasajeros NOTIFY pasajerosChanged)
    Q_PROPERTY(QString rendimiento MEMBER m_rendimiento NOTIFY rendimientoChanged)
    Q_PROPERTY(QString transmision MEMBER m_transmision NOTIFY transmisionChanged)
    Q_PROPERTY(QString combustible MEMBER m_combustible NOTIFY combustibleChanged)
    Q_PROPERTY(QString traccion MEMBER m_traccion NOTIFY traccionChanged)

    // Classification.
    Q_PROPERTY(QString categoria MEMBER m_categoria NOTIFY categoriaChanged)
    Q_PROPERTY(QString condicion MEMBER m_condicion NOTIFY condicionChanged)
    Q_PROPERTY(QString tipoFactura MEMBER m_tipoFactura NOTIFY tipoFacturaChanged)
    Q_PROPERTY(QString piso MEMBER m_piso NOTIFY pisoChanged)
    Q_PROPERTY(QString asesorConsigna MEMBER m_asesorConsigna NOTIFY asesorConsignaChanged)
    Q_PROPERTY(QString segmento MEMBER m_segmento NOTIFY segmentoChanged)
    Q_PROPERTY(QString descripcion MEMBER m_descripcion NOTIFY descripcionChanged)

    // Equipment.
    Q_PROPERTY(bool birloSeguridad MEMBER m_birloSeguridad NOTIFY birloSeguridadChanged)
    Q_PROPERTY(QString birloSeguridadUbicacion MEMBER m_birloSeguridadUbicacion NOTIFY birloSeguridadUbicacionChanged)
    Q_PROPERTY(bool llantaRefaccion MEMBER m_llantaRefaccion NOTIFY llantaRefaccionChanged)
    Q_PROPERTY(bool kitHerramientas MEMBER m_kitHerramientas NOTIFY kitHerramientasChanged)
    Q_PROPERTY(QString notasEquipamiento MEMBER m_notasEquipamiento NOTIFY notasEquipamientoChanged)
    // The length of each text the form opened with, by property name: a field
    // holds at least that much, so a text the server sent longer than a
    // field's usual limit is shown and saved whole.

    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    // What the form shows differs from the vehicle.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What of it the fields do not show, in the words of the question before
    // leaving (`QueSePierde`): a make, model or year chosen on its page.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY puedeGuardarChanged)
    Q_PROPERTY(bool faltaModelo READ faltaModelo NOTIFY puedeGuardarChanged)
    // Why "Guardar cambios" cannot be pressed while the form is not saving
    // (empty when it can, or while a save runs).
    Q_PROPERTY(QString faltaParaGuardar READ faltaParaGuardar NOTIFY puedeGuardarChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)

    // What the form shows from these values.
    Q_PROPERTY(bool vendido READ vendido NOTIFY estadoChanged)
    Q_PROPERTY(bool esConsigna READ esConsigna NOTIFY pisoChanged)
    // The owner's section is kept from the moment the unit is a consignment
    // in this form, also while another type is chosen (hidden then): what
    // was typed in it comes back with "Consigna".
    Q_PROPERTY(bool conDuenoConsigna READ conDuenoConsigna NOTIFY conDuenoConsignaChanged)
    Q_PROPERTY(QString textoVendidoPor READ textoVendidoPor NOTIFY vendidoPorChanged)
    Q_PROPERTY(QString textoPrecioVenta READ textoPrecioVenta NOTIFY precioFinalChanged)
    Q_PROPERTY(QVariantList filasTipoFactura READ filasTipoFactura NOTIFY tipoFacturaChanged)

    // The sale sheet.
    Q_PROPERTY(bool pidiendoVendedor READ pidiendoVendedor NOTIFY pidiendoVendedorChanged)
    Q_PROPERTY(QString tituloVenta READ tituloVenta NOTIFY vehiculoChanged)

    // What the form knows of the vehicle: workshop order and tag.
    Q_PROPERTY(bool enTaller READ enTaller NOTIFY vehiculoChanged)
    Q_PROPERTY(QVariant taller READ taller NOTIFY vehiculoChanged)
    Q_PROPERTY(bool muestraEtiqueta READ muestraEtiqueta NOTIFY vehiculoChanged)
    Q_PROPERTY(QString urlEtiqueta READ urlEtiqueta NOTIFY vehiculoChanged)
    Q_PROPERTY(bool etiquetaProgramada READ etiquetaProgramada NOTIFY etiquetaChanged)
    Q_PROPERTY(QString textoEtiqueta READ textoEtiqueta NOTIFY etiquetaChanged)
    Q_PROPERTY(QString pieEtiqueta READ pieEtiqueta NOTIFY etiquetaChanged)
    // Whether this computer can write a tag (the section's controls say so);
    // without a writer the footer offers nothing the computer cannot do.
    Q_PROPERTY(bool conEscritorNfc READ conEscritorNfc WRITE ponerConEscritorNfc NOTIFY etiquetaChanged)

    // Option tables of the pickers: lists of {valor, titulo}.
    Q_PROPERTY(QVariantList opcionesEstado READ opcionesEstado CONSTANT)
    Q_PROPERTY(QVariantList opcionesTransmision READ opcionesTransmision CONSTANT)
    Q_PROPERTY(QVariantList opcionesCombustible READ opcionesCombustible CONSTANT)
    Q_PROPERTY(QVariantList opcionesTraccion READ opcionesTraccion CONSTANT)
    Q_PROPERTY(QVariantList opcionesCarroceria READ opcionesCarroceria CONSTANT)
    Q_PROPERTY(QVariantList opcionesCondicion READ opcionesCondicion CONSTANT)
    Q_PROPERTY(QVariantList opcionesPiso READ opcionesPiso CONSTANT)

public:
    // `envios` (optional) hears every save, also after the form is gone: an
    // accepted one reaches who shows the vehicle (`claveEnvio`), a refusal
    // the form cannot show becomes the window's notice, which opens the form
    // again with the edits as they were sent.
    EditarVehiculoViewModel(VehiculoListado vehiculo, std::shared_ptr<VehiclesRepository> repository,
                            std::shared_ptr<CatalogRepository> catalogRepository,
                            EnviosEnCamino *envios = nullptr, QObject *parent = nullptr);
    ~EditarVehiculoViewModel() override;

    // The vehicle given was cut for a list: the form asks `inventario` for
    // the whole vehicle now (after the answer of a save of it still on its
    // way), is seeded again from it, and until then shows nothing and saves
    // nothing.
    void cargarDesde(std::shared_ptr<InventoryRepository> inventario);
    // Asks for the whole vehicle (again, after a failure); never fails to its caller.
    QCoro::Task<void> cargarVehiculo();
    Q_INVOKABLE void reintentarVehiculo();

    // The body of the save, or the sentence that tells which typed amount
    // cannot be read (nothing is sent then).
    using Cuerpo = std::variant<ActualizarVehiculoRequest, QString>;
    Cuerpo cuerpoActualizacion() const;
    // Whether the form holds input that leaving would lose: something typed,
    // picked or switched differs from the form as it opened (or as it was
    // last saved, or as the save on its way sends it). A save on its way is
    // not lost by leaving: its answer reaches the lists and the window.
    Q_INVOKABLE bool hayCambios() const;
    // Whether closing the program now loses work: changes, or a save still
    // on its way (quitting cuts it).
    // A save on its way goes on once the form is left (`EnviosEnCamino`).
    bool cambiosSinGuardar() const { return hayCambios(); }
    QStringList queSinGuardar() const;
    // "Guardar cambios" can be pressed: no save is running, and the model row
    // holds a model whenever a brand was chosen on the form (the old model's
    // name would otherwise end up on the new brand) or the vehicle had one
    // (a brand changed and then changed back would clear it on the server).
    bool puedeGuardar() const;
    bool faltaModelo() const;
    QString faltaParaGuardar() const;

    // Catalogue operations; none of them fails to its caller.
    QCoro::Task<void> cargarCatalogo();
    QCoro::Task<void> cargarModelos();
    QCoro::Task<void> cargarAniosYVersiones();
    // The update handed over whole to the window (`envios`): its outcome is
    // the server's reply, told to this form while its page is there (a page
    // covered by another still is), else a refusal is the window's notice
    // that opens the form again with what was sent. `guardado` then `cerrar`
    // follow an acceptance the form hears. True once the server accepted it
    // (a form alone, without the window, sends it itself).
    QCoro::Task<bool> guardar();

    Q_INVOKABLE void seleccionarMarca(const QString &id, const QString &nombre);
    Q_INVOKABLE void seleccionarModelo(const QString &id, const QString &nombre);
    // The version picker's choice (the same version again is written again).
    Q_INVOKABLE void elegirVersion(const QString &id);

    // Screen actions that start the operations above.
    Q_INVOKABLE void pedirMarcas();
    Q_INVOKABLE void pedirModelos();
    Q_INVOKABLE void pedirVersiones();
    // Saves; `guardado` then `cerrar` follow a success.
    Q_INVOKABLE void guardarCambios();

    // What the user put in the form: every value typed, picked or switched,
    // and the catalogue choice (see `retomar`).
    QVariantMap edicion() const;
    // The form opened again after a refused save: once the whole vehicle is
    // in, it shows `edicion` over it (unsaved, so leaving asks) and `falla`
    // as its error.
    Q_INVOKABLE void retomar(const QVariantMap &edicion, const QString &falla);
    // The name under which the window hears this vehicle's changes.
    static QString claveEnvio(const QString &vehiculoId)
    {
        return QStringLiteral("vehiculo/") + vehiculoId;
    }

    // Sale sheet: opened from the "Vendido por" and "Precio de venta" rows;
    // a confirmation writes seller and price; closing it in any way puts back
    // the status it was opened from when "Vendido" was picked.
    Q_INVOKABLE void pedirVendedor();
    Q_INVOKABLE void confirmarVenta(const QString &nombre, const QString &precio);
    void confirmarVenta(const QString &nombre, Decimal precio);
    Q_INVOKABLE void hojaVentaCerrada();

    // The tag was written and recorded: the tag row shows today and the opener is told.
    Q_INVOKABLE void etiquetaRecienProgramada();

    // Index of the row whose value equals `valor` exactly, or -1.
    Q_INVOKABLE static int indiceDeValor(const QVariantList &opciones, const QString &valor);

    QVariant vehiculo() const;
    QString vehiculoId() const { return m_vehiculo.id; }
    bool vehiculoCompleto() const { return m_vehiculoCompleto; }
    bool cargandoVehiculo() const { return m_cargandoVehiculo; }
    QString errorVehiculo() const { return m_errorVehiculo; }
    bool esperandoGuardado() const { return m_esperandoGuardado; }
    QVariantList marcas() const;
    QVariantList modelos() const;
    QVariantList versiones() const;
    QString marcaId() const { return m_marcaId; }
    QString marcaNombre() const { return m_marcaNombre; }
    QString modeloId() const { return m_modeloId; }
    QString modeloNombre() const { return m_modeloNombre; }
    QString versionSeleccionadaId() const { return m_versionSeleccionada ? m_versionSeleccionada->id : QString(); }
    QString versionSeleccionadaNombre() const
    {
        return m_versionSeleccionada ? m_versionSeleccionada->nombre : QString();
    }
    const std::optional<VersionCatalogo> &versionSeleccionada() const { return m_versionSeleccionada; }
    const QList<VersionCatalogo> &listaVersiones() const { return m_versiones; }
    bool cargandoCatalogo() const { return m_pedidosCatalogo > 0; }
    bool guardando() const { return m_guardando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    const std::optional<QString> &errorActual() const { return m_error; }

    bool vendido() const { return m_estado == QLatin1String("VENDIDO"); }
    bool esConsigna() const { return m_piso == QLatin1String("CONSIGNA"); }
    bool conDuenoConsigna() const { return m_conDuenoConsigna; }
    QString textoVendidoPor() const;
    QString textoPrecioVenta() const;
    QVariantList filasTipoFactura() const;
    bool pidiendoVendedor() const { return m_pidiendoVendedor; }
    QString tituloVenta() const;
    bool enTaller() const { return m_vehiculo.taller.has_value(); }
    QVariant taller() const;
    bool muestraEtiqueta() const;
    QString urlEtiqueta() const;
    bool etiquetaProgramada() const { return fechaEtiqueta().has_value(); }
    QString textoEtiqueta() const;
    QString pieEtiqueta() const;
    bool conEscritorNfc() const { return m_conEscritorNfc; }
    void ponerConEscritorNfc(bool con);

    static QVariantList opcionesEstado();
    static QVariantList opcionesTransmision();
    static QVariantList opcionesCombustible();
    static QVariantList opcionesTraccion();
    static QVariantList opcionesCarroceria();
    static QVariantList opcionesCondicion();
    static QVariantList opcionesPiso();
    static const QStringList &tiposFactura();

signals:
    void cambiosSinGuardarChanged();
    void marcasChanged();
    void modelosChanged();
    void versionesChanged();
    void marcaChanged();
    void modeloChanged();
    void anioChanged();
    void versionSeleccionadaChanged();
    void versionLibreChanged();
    void cargandoCatalogoChanged();
    void precioChanged();
    void precioOfertaChanged();
    void descuentoChanged();
    void vinChanged();
    void estadoChanged();
    void vendidoPorChanged();
    void precioFinalChanged();
    void kilometrajeChanged();
    void colorExteriorChanged();
    void colorInteriorChanged();
    void motorChanged();
    void cilindrosChanged();
    void potenciaHpChanged();
    void puertasChanged();
    void pasajerosChanged();
    void rendimientoChanged();
    void transmisionChanged();
    void combustibleChanged();
    void traccionChanged();
    void categoriaChanged();
    void condicionChanged();
    void tipoFacturaChanged();
    void pisoChanged();
    void conDuenoConsignaChanged();
    void asesorConsignaChanged();
    void segmentoChanged();
    void descripcionChanged();
    void birloSeguridadChanged();
    void birloSeguridadUbicacionChanged();
    void llantaRefaccionChanged();
    void kitHerramientasChanged();
    void notasEquipamientoChanged();
    void guardandoChanged();
    void puedeGuardarChanged();
    void errorChanged();
    void pidiendoVendedorChanged();
    void etiquetaChanged();
    void vehiculoChanged();
    void cargaVehiculoChanged();
    // The vehicle changed on the server (a save, a programmed tag).
    void guardado();
    // The form closes (after a successful save).
    void cerrar();

private:
    // Every editable value from `veh`, as the form opens with it.
    void sembrar(const VehiculoListado &veh);
    void alCambiarAnio();
    void alCambiarEstado();
    void ponerError(std::optional<QString> e);
    void ponerGuardando(bool v);
    // The server answered the update this form showed on its way.
    void oir(bool aceptado, const QString &falla);
    void ponerVersiones(QList<VersionCatalogo> v);
    void ponerVersionSeleccionada(std::optional<VersionCatalogo> v);
    void ponerPidiendoVendedor(bool v);
    void empezarPedidoCatalogo();
    void terminarPedidoCatalogo();
    std::optional<QDateTime> fechaEtiqueta() const;
    // What the form holds, to compare with the form as saved: the save's body
    // and every text as typed (a text the body leaves out is input too).
    struct Escrito
    {
        Cuerpo cuerpo;
        QStringList textos;
        bool operator==(const Escrito &) const = default;
    };
    Escrito escrito() const;

    VehiculoListado m_vehiculo;
    const std::shared_ptr<VehiclesRepository> m_repository;
    std::shared_ptr<InventoryRepository> m_inventario;
    bool m_vehiculoCompleto = true;
    bool m_conDuenoConsigna = false;
    bool m_cargandoVehiculo = false;
    QString m_errorVehiculo;
    bool m_esperandoGuardado = false;
    const std::shared_ptr<CatalogRepository> m_catalogRepository;

    QList<MarcaCatalogo> m_marcas;
    QList<ModeloCatalogo> m_modelos;
    QList<VersionCatalogo> m_versiones;
    QList<AnioCatalogo> m_anios;
    QString m_marcaId;
    QString m_marcaNombre;
    QString m_modeloId;
    QString m_modeloNombre;
    QString m_anio;
    QString m_anioVisto; // the value the year observer saw last
    std::optional<VersionCatalogo> m_versionSeleccionada;
    QString m_versionLibre;
    int m_pedidosCatalogo = 0;
    // Generations: a reply for an older brand, model or year is dropped.
    quint64 m_genModelos = 0;
    quint64 m_genVersiones = 0;
    // The generation of the catalogue load on its way, if any: asking again
    // for the same brands, models or versions while it runs asks nothing
    // (the form asks both when it is made and when it is shown).
    bool m_marcasEnCamino = false;
    std::optional<quint64> m_modelosEnCamino;
    std::optional<quint64> m_versionesEnCamino;

    // The catalogue choice when the form opened.
    QString m_marcaIdOriginal;
    QString m_modeloIdOriginal;
    std::optional<QString> m_versionIdOriginal;
    QString m_versionLibreOriginal;
    QString m_anioOriginal;

    QString m_precio;
    QString m_precioOferta;
    QString m_descuento;
    QString m_vin;
    QString m_estado;
    QString m_estadoVisto; // the value the status watcher saw last
    QString m_vendidoPor;
    QString m_precioFinal;
    QString m_kilometraje;
    QString m_colorExterior;
    QString m_colorInterior;
    QString m_motor;
    QString m_cilindros;
    QString m_potenciaHp;
    QString m_puertas;
    QString m_pasajeros;
    QString m_rendimiento;
    QString m_transmision;
    QString m_combustible;
    QString m_traccion;
    QString m_categoria;
    QString m_condicion;
    QString m_tipoFactura;
    QString m_piso;
    QString m_asesorConsigna;
    QString m_segmento;
    QString m_descripcion;
    bool m_birloSeguridad = false;
    QString m_birloSeguridadUbicacion;
    bool m_llantaRefaccion = false;
    bool m_kitHerramientas = false;
    QString m_notasEquipamiento;

    bool m_guardando = false;
    std::optional<QString> m_error;

    bool m_pidiendoVendedor = false;
    std::optional<QString> m_estadoAntesDeVender;
    std::optional<QDateTime> m_nfcProgramadoEn;
    bool m_conEscritorNfc = true;
    const QPointer<EnviosEnCamino> m_envios;
    // What `retomar` puts back once the vehicle is in, and the failure with it.
    std::optional<QVariantMap> m_edicionPrevia;
    QString m_fallaPrevia;
    void aplicarEdicion(const QVariantMap &edicion);
    // The form as it opened (or as last saved), and as the save on its way sends it.
    Escrito m_escritoGuardado;
    std::optional<Escrito> m_escritoEnCamino;
};
