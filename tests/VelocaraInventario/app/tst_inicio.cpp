#include "ApoyoPruebas.h"
#include "HomeViewModel.h"
#include "Inactividad.h"
#include "KeychainManager.h"
#include "NotificationDelegate.h"
#include "RutasInicio.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
Q_DECLARE_METATYPE(RutaInicio::Ruta)
Q_DECLARE_METATYPE(QList<AtajoDestino>)

namespace tst_inicio {

using RutaInicio::Ruta;

namespace {

const QString kConteo = QStringLiteral("/v1/notificaciones/no-leidas");
const QString kMarca = QStringLiteral("/v1/empresa/marca");

RespuestaPrueba conteo(int total, int demoraMs = 0)
{
    RespuestaPrueba r = RespuestaPrueba::json(QByteArray(R"({"total":)") + QByteArray::number(total) + "}");
    r.demoraMs = demoraMs;
    return r;
}

RespuestaPrueba marca(const QJsonValue &logoUrl, int demoraMs = 0)
{
    QJsonObject o{{"id", "emp-1"}, {"nombre", "Autos del Norte"}, {"colorMarca", "#0B5FA5"}};
    if (!logoUrl.isUndefined())
        o.insert(QStringLiteral("logoUrl"), logoUrl);
    RespuestaPrueba r = RespuestaPrueba::json(QJsonDocument(o).toJson(QJsonDocument::Compact));
    r.demoraMs = demoraMs;
    return r;
}

QByteArray png(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(QColor(11, 95, 165));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

RespuestaPrueba imagen(const QByteArray &bytes, int status = 200)
{
    RespuestaPrueba r;
    r.status = status;
    r.tipo = "image/png";
    r.cuerpo = bytes;
    return r;
}

Perfil cuenta(const QString &nombre, const QString &clave)
{
    Perfil p;
    p.id = QUuid::createUuid();
    p.nombre = nombre;
    p.apiKey = clave;
    p.apiSecret = QStringLiteral("s");
    p.tipoCuenta = QStringLiteral("AGENCIA");
    return p;
}

// The home menu's state over an in-memory account store, the recording
// server and a delegate of its own.
struct Menu
{
    QTemporaryDir carpeta;
    BancoDePruebas banco;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    std::unique_ptr<ProfilesViewModel> perfiles;
    AtajosCoordinator atajos;
    NotificationDelegate delegado;
    std::unique_ptr<HomeViewModel> vm;
    Perfil norte = cuenta(QStringLiteral("Autos del Norte"), QStringLiteral("clave-norte"));
    Perfil sur = cuenta(QStringLiteral("Autos del Sur"), QStringLiteral("clave-sur"));

    explicit Menu(bool conCuentas = true)
    {
        if (conCuentas) {
            repo.save(norte);
            repo.save(sur);
            repo.setActiveProfile(norte.id);
        }
        perfiles = std::make_unique<ProfilesViewModel>(repo);
        // Keyed requests sign with the account active in the store.
        banco.cliente->setCredentialsProvider([this] { return repo.activeProfile(); });
        banco.servidor.cuando("GET", kConteo, conteo(0));
        banco.servidor.cuando("GET", kMarca, marca(QJsonValue::Undefined));
    }
    HomeViewModel &crear()
    {
        vm = std::make_unique<HomeViewModel>(*perfiles, atajos,
                                             std::make_shared<NotificacionesRepositoryImpl>(banco.cliente.get()),
                                             std::make_shared<EmpresaRepositoryImpl>(banco.cliente.get()),
                                             banco.cliente->manager(), banco.servidor.base(), &delegado);
        return *vm;
    }
    QString base() const { return banco.servidor.base(); }
    QStringList titulos() const
    {
        QStringList lista;
        for (const QVariant &p : vm->paginas())
            lista.append(p.toMap().value(QStringLiteral("titulo")).toString());
        return lista;
    }
    // A tap on a notice, as the desktop hands it over.
    void tocarAviso(const QVariantMap &payload)
    {
        delegado.manejarRespuesta(QString::fromLatin1(CentroNotificaciones::kAccionPredeterminada), payload);
    }
};

void vaciarPendientes()
{
    NotificationDelegate::tomarCitaConsignaPendiente();
    NotificationDelegate::tomarAbrirConsignacionesPendiente();
    NotificationDelegate::tomarVehiculoPendiente();
}

} // namespace

class TestInicio : public QObject
{
    Q_OBJECT
private slots:
    void init() { vaciarPendientes(); }

    // ---- route table ----

    void cadaRutaTieneSuPantalla_data()
    {
        QTest::addColumn<Ruta>("ruta");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QVariantMap>("propiedades");
        const QVariantMap nada;
        QTest::newRow("por anuncio") << Ruta::PorAnuncio << "AnuncioImportView" << "Por anuncio" << nada;
        QTest::newRow("por VIN") << Ruta::PorVin << "VinImportView" << "Por VIN" << nada;
        QTest::newRow("manual") << Ruta::Manual << "ManualImportView" << "Manual" << nada;
        QTest::newRow("citas de consignación") << Ruta::CitasConsignacion << "CitasAgendaView" << "Citas"
                                               << QVariantMap{{"apartado", "consignacion"}};
        QTest::newRow("taller de la unidad") << Ruta::TallerDeUnidad << "TallerDelAutoView" << "Taller"
                                             << QVariantMap{{"titulo", "Taller"}};
        QTest::newRow("cola de carga") << Ruta::ColaCarga << "ColaCargaView" << "Cola de carga" << nada;
        QTest::newRow("ubicación") << Ruta::UbicacionLlaves << "UbicacionUnidadesView" << "Ubicación y llaves" << nada;
        QTest::newRow("escanear") << Ruta::EscanearNFC << "EscanearNFCView" << "Escanear NFC" << nada;
        QTest::newRow("citas") << Ruta::Citas << "CitasAgendaView" << "Citas" << QVariantMap{{"apartado", "servicios"}};
        QTest::newRow("consignación") << Ruta::Consignacion << "InventarioCompletoView" << "Consignación"
                                      << QVariantMap{{"soloConsigna", true}};
        QTest::newRow("inventario") << Ruta::Inventario << "InventarioCompletoView" << "Inventario"
                                    << QVariantMap{{"soloConsigna", false}};
        QTest::newRow("fotos") << Ruta::FotosPorAuto << "InventoryListView" << "Fotos por auto" << nada;
        QTest::newRow("gastos") << Ruta::GastosPorAuto << "GastosPorAutoView" << "Gastos por auto" << nada;
        QTest::newRow("notificaciones") << Ruta::Notificaciones << "NotificacionesView" << "Notificaciones" << nada;
    }
    void cadaRutaTieneSuPantalla()
    {
        QFETCH(Ruta, ruta);
        QFETCH(QString, pantalla);
        QFETCH(QString, titulo);
        QFETCH(QVariantMap, propiedades);
        const PantallaInicio &p = pantallaDe(ruta);
        QCOMPARE(p.ruta, ruta);
        QCOMPARE(p.pantalla, pantalla);
        QCOMPARE(p.titulo, titulo);
        QCOMPARE(p.propiedades, propiedades);

        const QVariantMap pagina = describirPagina(7, ruta, QStringLiteral("veh-9"));
        QCOMPARE(pagina.value("clave").toULongLong(), 7u);
        QCOMPARE(pagina.value("ruta").toInt(), int(ruta));
        QCOMPARE(pagina.value("titulo").toString(), titulo);
        if (p.construida()) {
            // A built screen: its own file, with the properties of its row.
            QCOMPARE(pagina.value("url").toUrl(), urlDeQml(p.qml));
            QVERIFY2(QFile::exists(QStringLiteral(":/qt/qml/VelocaraInventario/") + p.qml), qPrintable(p.qml));
            QVariantMap esperadas = propiedades;
            if (ruta == Ruta::TallerDeUnidad)
                esperadas.insert(QStringLiteral("vehiculoId"), QStringLiteral("veh-9"));
            QCOMPARE(pagina.value("propiedades").toMap(), esperadas);
        } else {
            // Not built yet: the placeholder, naming the screen.
            QCOMPARE(pagina.value("url").toUrl(), urlPantallaPendiente());
            QCOMPARE(pagina.value("propiedades").toMap(),
                     (QVariantMap{{"titulo", titulo}, {"pantalla", pantalla}}));
        }
    }

    void laTablaTieneCadaRutaUnaVez()
    {
        const QMetaEnum rutas = QMetaEnum::fromType<Ruta>();
        QCOMPARE(tablaDeRutas().size(), rutas.keyCount());
        for (int i = 0; i < rutas.keyCount(); ++i)
            QCOMPARE(tablaDeRutas().at(i).ruta, Ruta(rutas.value(i)));
        QVERIFY(QFile::exists(urlPantallaPendiente().toString().mid(3))); // "qrc:/…" → ":/…"
        QVERIFY(pantallaDe(Ruta::Notificaciones).construida());
    }

    void cadaEntradaDelCaminoTieneSuRuta_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<Ruta>("ruta");
        using T = AtajoDestino::Tipo;
        QTest::newRow("por anuncio") << int(T::PorAnuncio) << Ruta::PorAnuncio;
        QTest::newRow("por VIN") << int(T::PorVin) << Ruta::PorVin;
        QTest::newRow("manual") << int(T::Manual) << Ruta::Manual;
        QTest::newRow("consignaciones") << int(T::CitasConsignacion) << Ruta::CitasConsignacion;
        QTest::newRow("taller") << int(T::TallerDeUnidad) << Ruta::TallerDeUnidad;
    }
    void cadaEntradaDelCaminoTieneSuRuta()
    {
        QFETCH(int, tipo);
        QFETCH(Ruta, ruta);
        QCOMPARE(rutaDeDestino(AtajoDestino::Tipo(tipo)), ruta);
        const std::optional<AtajoDestino> destino = destinoDeRuta(ruta);
        QCOMPARE(destino.has_value(), ruta != Ruta::TallerDeUnidad);
        if (destino)
            QCOMPARE(int(destino->tipo()), tipo);
    }

    // ---- the menu ----

    void elMenuTieneSusSeccionesYTarjetas()
    {
        Menu m;
        HomeViewModel &vm = m.crear();
        QCOMPARE(vm.titulo(), QStringLiteral("Subir un auto"));
        struct Tarjeta
        {
            QString seccion, titulo, subtitulo, icono;
            Ruta ruta;
        };
        const QList<Tarjeta> esperadas{
            {"Cargar un auto", "Por anuncio", "Pegá el texto de Facebook/WhatsApp y la app extrae los datos",
             "text.alignleft", Ruta::PorAnuncio},
            {"Cargar un auto", "Por VIN", "Escribí el número de serie y se decodifica marca/modelo/año",
             "barcode.viewfinder", Ruta::PorVin},
            {"Cargar un auto", "Manual", "Formulario completo, campo por campo", "square.and.pencil", Ruta::Manual},
            {"Cargar un auto", "Cola de carga", "Armá varios vehículos y subilos todos juntos", "square.stack.3d.up",
             Ruta::ColaCarga},
            {"Control de unidades", "Ubicación y llaves",
             "Dónde está cada unidad, quién tiene las llaves y las etiquetas NFC", "mappin.and.ellipse",
             Ruta::UbicacionLlaves},
            {"Control de unidades", "Escanear NFC",
             "Acerca el lector NFC a la etiqueta de una unidad y ve toda su información", "wave.3.right.circle",
             Ruta::EscanearNFC},
            {"Control de unidades", "Citas",
             "Taller, detallado, lavado y consignación: horarios agendados, sin empalmes", "calendar.badge.clock",
             Ruta::Citas},
            {"Consignas", "Consignación", "Autos en consignación y los que ya llegaron a su cita, por publicar",
             "person.badge.key.fill", Ruta::Consignacion},
            {"Gestionar inventario", "Inventario", "Editá, vendé o eliminá autos ya cargados",
             "list.bullet.rectangle", Ruta::Inventario},
            {"Gestionar inventario", "Fotos por auto", "Agregá o administrá las fotos de un auto ya cargado",
             "photo.stack", Ruta::FotosPorAuto},
            {"Gestionar inventario", "Gastos por auto",
             "Refacciones, mano de obra, trámites: cuánto cuesta tener lista cada unidad", "dollarsign.circle",
             Ruta::GastosPorAuto},
        };
        QList<Tarjeta> vistas;
        QStringList secciones;
        for (const QVariant &s : vm.secciones()) {
            const QVariantMap seccion = s.toMap();
            secciones.append(seccion.value("titulo").toString());
            for (const QVariant &o : seccion.value("opciones").toList()) {
                const QVariantMap op = o.toMap();
                vistas.append({seccion.value("titulo").toString(), op.value("titulo").toString(),
                               op.value("subtitulo").toString(), op.value("icono").toString(),
                               Ruta(op.value("ruta").toInt())});
            }
        }
        QCOMPARE(secciones, QStringList({"Cargar un auto", "Control de unidades", "Consignas", "Gestionar inventario"}));
        QCOMPARE(vistas.size(), esperadas.size());
        for (qsizetype i = 0; i < esperadas.size(); ++i) {
            QCOMPARE(vistas[i].seccion, esperadas[i].seccion);
            QCOMPARE(vistas[i].titulo, esperadas[i].titulo);
            QCOMPARE(vistas[i].subtitulo, esperadas[i].subtitulo);
            QCOMPARE(vistas[i].icono, esperadas[i].icono);
            QCOMPARE(vistas[i].ruta, esperadas[i].ruta);
        }
    }

    void laColaDeCargaCuentaLoQueFaltaSubir_data()
    {
        QTest::addColumn<int>("porSubir");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("nada") << 0 << "Cola de carga";
        QTest::newRow("uno") << 1 << "Cola de carga (1)";
        QTest::newRow("tres") << 3 << "Cola de carga (3)";
        QTest::newRow("doce") << 12 << "Cola de carga (12)";
    }
    void laColaDeCargaCuentaLoQueFaltaSubir()
    {
        QFETCH(int, porSubir);
        QFETCH(QString, titulo);
        Menu m;
        HomeViewModel &vm = m.crear();
        QSignalSpy cambios(&vm, &HomeViewModel::porSubirChanged);
        vm.setPorSubir(porSubir);
        QCOMPARE(cambios.size(), porSubir == 0 ? 0 : 1);
        QCOMPARE(vm.tituloColaCarga(), titulo);
        const QVariantMap tarjeta
            = vm.secciones().at(0).toMap().value("opciones").toList().at(3).toMap();
        QCOMPARE(tarjeta.value("titulo").toString(), titulo);
    }

    void columnasDeLaRejilla_data()
    {
        QTest::addColumn<qreal>("ancho");
        QTest::addColumn<int>("columnas");
        QTest::newRow("estrecho") << 300.0 << 1;
        QTest::newRow("justo una") << 400.0 << 1;
        QTest::newRow("casi dos") << 827.0 << 1;
        QTest::newRow("dos") << 828.0 << 2;
        QTest::newRow("casi tres") << 1255.0 << 2;
        QTest::newRow("tres") << 1256.0 << 3;
        QTest::newRow("sin ancho") << 0.0 << 1;
    }
    void columnasDeLaRejilla()
    {
        QFETCH(qreal, ancho);
        QFETCH(int, columnas);
        QCOMPARE(HomeViewModel::columnas(ancho), columnas);
    }

    // ---- navigation ----

    void lasTarjetasAbrenSuPantalla_data()
    {
        QTest::addColumn<Ruta>("ruta");
        QTest::addColumn<QList<AtajoDestino>>("camino");
        QTest::addColumn<QString>("titulo");
        const QList<AtajoDestino> nada;
        QTest::newRow("por anuncio") << Ruta::PorAnuncio << QList{AtajoDestino::porAnuncio()} << "Por anuncio";
        QTest::newRow("por VIN") << Ruta::PorVin << QList{AtajoDestino::porVin()} << "Por VIN";
        QTest::newRow("manual") << Ruta::Manual << QList{AtajoDestino::manual()} << "Manual";
        QTest::newRow("cola") << Ruta::ColaCarga << nada << "Cola de carga";
        QTest::newRow("ubicación") << Ruta::UbicacionLlaves << nada << "Ubicación y llaves";
        QTest::newRow("nfc") << Ruta::EscanearNFC << nada << "Escanear NFC";
        QTest::newRow("citas") << Ruta::Citas << nada << "Citas";
        QTest::newRow("consignación") << Ruta::Consignacion << nada << "Consignación";
        QTest::newRow("inventario") << Ruta::Inventario << nada << "Inventario";
        QTest::newRow("fotos") << Ruta::FotosPorAuto << nada << "Fotos por auto";
        QTest::newRow("gastos") << Ruta::GastosPorAuto << nada << "Gastos por auto";
        QTest::newRow("campana") << Ruta::Notificaciones << nada << "Notificaciones";
    }
    void lasTarjetasAbrenSuPantalla()
    {
        QFETCH(Ruta, ruta);
        QFETCH(QList<AtajoDestino>, camino);
        QFETCH(QString, titulo);
        Menu m;
        HomeViewModel &vm = m.crear();
        vm.iniciar();
        QVERIFY(vm.enMenu());
        vm.abrir(int(ruta));
        QCOMPARE(m.atajos.path(), camino);
        QCOMPARE(m.titulos(), QStringList{titulo});
        QCOMPARE(vm.tituloActual(), titulo);
        QVERIFY(!vm.enMenu());

        vm.atras();
        QVERIFY(m.atajos.path().isEmpty());
        QVERIFY(vm.paginas().isEmpty());
        QCOMPARE(vm.tituloActual(), QStringLiteral("Subir un auto"));
    }

    void laPilaSigueAlCamino()
    {
        Menu m;
        HomeViewModel &vm = m.crear();
        vm.iniciar();
        m.atajos.abrir(QStringLiteral("velocarainventario://porvin"));
        vm.abrir(int(Ruta::Inventario));
        m.atajos.abrir(QStringLiteral("velocarainventario://manual"));
        QCOMPARE(m.titulos(), QStringList({"Por VIN", "Inventario", "Manual"}));
        QCOMPARE(m.atajos.path(), (QList{AtajoDestino::porVin(), AtajoDestino::manual()}));

        // Every page keeps its key while it stays; a new one gets a new key.
        const quint64 claveVin = vm.paginas().at(0).toMap().value("clave").toULongLong();
        vm.atras();
        QCOMPARE(m.atajos.path(), QList{AtajoDestino::porVin()});
        QCOMPARE(m.titulos(), QStringList({"Por VIN", "Inventario"}));
        QCOMPARE(vm.paginas().at(0).toMap().value("clave").toULongLong(), claveVin);
        vm.atras(); // the inventory was never in the path
        QCOMPARE(m.atajos.path(), QList{AtajoDestino::porVin()});
        QCOMPARE(m.titulos(), QStringList({"Por VIN"}));

        // The same link again: the page on top stays the one page.
        m.atajos.abrir(QStringLiteral("velocarainventario://porvin"));
        QCOMPARE(m.titulos(), QStringList({"Por VIN"}));
        QCOMPARE(vm.paginas().at(0).toMap().value("clave").toULongLong(), claveVin);

        // The path cut short from elsewhere takes what stood above with it.
        m.atajos.abrir(QStringLiteral("velocarainventario://manual"));
        vm.abrir(int(Ruta::FotosPorAuto));
        m.atajos.recortar(1);
        QCOMPARE(m.titulos(), QStringList({"Por VIN"}));
        m.atajos.vaciar();
        QVERIFY(vm.enMenu());
    }

    // A screen went back by itself, several pages at once: the pages above
    // go, and the path keeps only the entries of the pages that stay.
    void unaPantallaQueVuelveSolaRecortaLaPila()
    {
        Menu m;
        HomeViewModel &vm = m.crear();
        vm.iniciar();
        QTRY_COMPARE(m.banco.servidor.cuantas("GET", kConteo), 1);
        vm.abrir(int(Ruta::Inventario));
        m.atajos.abrir(QStringLiteral("velocarainventario://porvin"));
        vm.abrir(int(Ruta::GastosPorAuto));
        m.atajos.abrir(QStringLiteral("velocarainventario://manual"));
        QCOMPARE(m.titulos(), QStringList({"Inventario", "Por VIN", "Gastos por auto", "Manual"}));

        vm.recortarA(2);
        QCOMPARE(m.titulos(), QStringList({"Inventario", "Por VIN"}));
        QCOMPARE(m.atajos.path(), QList{AtajoDestino::porVin()});
        vm.recortarA(5); // nothing to cut
        vm.recortarA(-1);
        QCOMPARE(m.titulos(), QStringList({"Inventario", "Por VIN"}));

        vm.recortarA(0);
        QVERIFY(vm.enMenu());
        QVERIFY(m.atajos.path().isEmpty());
        // Back on the menu: it comes into view again.
        QTRY_COMPARE(m.banco.servidor.cuantas("GET", kConteo), 2);
    }

    void elCaminoAnteriorApareceConElMenu()
    {
        Menu m;
        m.atajos.abrir(QStringLiteral("velocarainventario://poranuncio"));
        m.atajos.agregar(AtajoDestino::tallerDeUnidad(QStringLiteral("veh-3")));
        HomeViewModel &vm = m.crear();
        QCOMPARE(m.titulos(), QStringList({"Por anuncio", "Taller"}));
        QCOMPARE(vm.paginas().at(1).toMap().value("propiedades").toMap().value("titulo").toString(),
                 QStringLiteral("Taller"));
    }

    // ---- pending values of tapped notices ----

    void alAparecerTomaLosPendientesDespuesDelConteo()
    {
        Menu m;
        // Taps that came before the menu existed.
        m.tocarAviso({{"tipo", "consigna_nueva"}, {"citaId", "cita-1"}});
        m.tocarAviso({{"tipo", "taller_listo"}, {"vehiculoId", "veh-9"}});
        QCoreApplication::processEvents();
        RespuestaPrueba cuatro = conteo(4);
        cuatro.retenida = true;
        m.banco.servidor.cuando("GET", kConteo, cuatro);

        HomeViewModel &vm = m.crear();
        QVERIFY(m.atajos.path().isEmpty());
        int conteoAlEmpujar = -1;
        connect(&m.atajos, &AtajosCoordinator::pathChanged, this, [&] {
            if (conteoAlEmpujar < 0)
                conteoAlEmpujar = vm.avisos()->noLeidasCount();
        });
        vm.iniciar();
        QTRY_COMPARE(m.banco.servidor.retenidas(), 1);
        QCoreApplication::processEvents();
        QVERIFY(m.atajos.path().isEmpty()); // still counting
        m.banco.servidor.soltarRetenidas();
        QTRY_COMPARE(m.atajos.path(), (QList{AtajoDestino::citasConsignacion(),
                                             AtajoDestino::tallerDeUnidad(QStringLiteral("veh-9"))}));
        QCOMPARE(conteoAlEmpujar, 4);
        QVERIFY(vm.hayNoLeidas());
        QCOMPARE(m.titulos(), QStringList({"Citas", "Taller"}));
        QCOMPARE(vm.paginas().at(0).toMap().value("propiedades").toMap().value("apartado").toString(),
                 QStringLiteral("consignacion"));
        // The appointment is left for the consignment list.
        QCOMPARE(NotificationDelegate::tomarCitaConsignaPendiente(), std::optional<QString>(QStringLiteral("cita-1")));

        // Back to the menu: it counts again and pushes nothing more.
        m.banco.servidor.cuando("GET", kConteo, conteo(0));
        vm.atras();
        vm.atras();
        QTRY_COMPARE(m.banco.servidor.cuantas("GET", kConteo), 2);
        QTRY_VERIFY(!vm.hayNoLeidas()); // the count is in: whatever it pushes is pushed by now
        QVERIFY(m.atajos.path().isEmpty());
    }

    void unAvisoConElMenuAbiertoEmpujaUnaVez()
    {
        Menu m;
        HomeViewModel &vm = m.crear();
        vm.iniciar();
        QTRY_COMPARE(m.banco.servidor.cuantas("GET", kConteo), 1);

        m.tocarAviso({{"tipo", "taller_entregado"}, {"vehiculoId", "veh-12"}});
        QTRY_COMPARE(m.atajos.path(), QList{AtajoDestino::tallerDeUnidad(QStringLiteral("veh-12"))});
        QVERIFY(!NotificationDelegate::tomarVehiculoPendiente());
        // The next appearance of the menu does not push it again.
        QSignalSpy contado(vm.avisos(), &NotificacionesViewModel::noLeidasCountChanged);
        vm.atras();
        QTRY_COMPARE(contado.size(), 1); // the count is in: whatever it pushes is pushed by now
        QVERIFY(m.atajos.path().isEmpty());
    }

    void abrirConsignacionesEmpujaAunqueNoHayaPendiente()
    {
        Menu m;
        m.crear().iniciar();
        m.delegado.abrirCitaDeConsignacion(std::nullopt); // what the inbox does; the flag stays unset
        QCOMPARE(m.atajos.path(), QList{AtajoDestino::citasConsignacion()});
        QVERIFY(!NotificationDelegate::tomarAbrirConsignacionesPendiente());

        m.tocarAviso({{"tipo", "consigna_nueva"}});
        QTRY_COMPARE(m.atajos.path().size(), 2);
        QVERIFY(!NotificationDelegate::tomarAbrirConsignacionesPendiente());
    }

    void abrirTallerSinVehiculoNoHaceNada()
    {
        Menu m;
        m.crear().iniciar();
        emit m.delegado.abrirTallerDeUnidad();
        QVERIFY(m.atajos.path().isEmpty());
    }

    // ---- bell and account strip ----

    void elPuntoDeLaCampanaSigueAlConteo()
    {
        Menu m;
        m.banco.servidor.cuando("GET", kConteo, conteo(3));
        HomeViewModel &vm = m.crear();
        QVERIFY(!vm.hayNoLeidas());
        vm.iniciar();
        QTRY_VERIFY(vm.hayNoLeidas());

        // A failed count leaves the dot as it was.
        m.banco.servidor.cuando("GET", kConteo, RespuestaPrueba::json("{}", 500));
        QSignalSpy contado(vm.avisos(), &NotificacionesViewModel::noLeidasCountChanged);
        vm.abrir(int(Ruta::Inventario));
        vm.atras();
        QTRY_COMPARE(contado.size(), 1); // the failed count is taken
        QVERIFY(vm.hayNoLeidas());

        m.banco.servidor.cuando("GET", kConteo, conteo(0));
        vm.abrir(int(Ruta::Inventario));
        vm.atras();
        QTRY_VERIFY(!vm.hayNoLeidas());
    }

    void elNombreDeLaCuentaOSinPerfil()
    {
        Menu conCuenta;
        QCOMPARE(conCuenta.crear().nombreCuenta(), QStringLiteral("Autos del Norte"));
        Menu sinCuenta(false);
        QCOMPARE(sinCuenta.crear().nombreCuenta(), QStringLiteral("Sin perfil"));
    }

    void elLogoSeDescargaSinCredencialesYAchicado()
    {
        Menu m;
        m.banco.servidor.cuando("GET", kMarca, marca(m.base() + QStringLiteral("/logos/norte.png")));
        m.banco.servidor.cuando("GET", QStringLiteral("/logos/norte.png"), imagen(png(1000, 200)));
        HomeViewModel &vm = m.crear();
        QVERIFY(!vm.hayLogo());
        vm.iniciar();
        QTRY_VERIFY(vm.hayLogo());
        QCOMPARE(vm.logo().size(), QSize(280, 56));
        QVERIFY(vm.logoFuente().startsWith(QStringLiteral("data:image/png;base64,")));
        const QImage deLaFuente = QImage::fromData(
            QByteArray::fromBase64(vm.logoFuente().mid(QStringLiteral("data:image/png;base64,").size()).toLatin1()));
        QCOMPARE(deLaFuente.size(), QSize(280, 56));

        PeticionGrabada descarga;
        for (const PeticionGrabada &p : m.banco.servidor.peticiones())
            if (p.ruta == QLatin1String("/logos/norte.png"))
                descarga = p;
        QCOMPARE(descarga.metodo, QByteArray("GET"));
        QVERIFY(!descarga.tieneHeader("X-API-Key"));
        QVERIFY(!descarga.tieneHeader("X-Secret-Key"));
        QVERIFY(!descarga.tieneHeader("Authorization"));
    }

    void sinLogoSeVeElNombre_data()
    {
        QTest::addColumn<QString>("logoUrl"); // "{base}" stands for the server's address; "-" for no logo
        QTest::addColumn<RespuestaPrueba>("marca");
        QTest::addColumn<RespuestaPrueba>("descarga");
        QTest::addColumn<bool>("pideDescarga");
        QTest::addColumn<bool>("hayLogo");
        const RespuestaPrueba bien = imagen(png(40, 20));
        const RespuestaPrueba marcaBien;
        QTest::newRow("sin dirección") << "-" << marcaBien << bien << false << false;
        QTest::newRow("no es dirección") << "logo de la empresa" << marcaBien << bien << false << false;
        QTest::newRow("otro servidor sin https") << "http://otro.invalid/logo.png" << marcaBien << bien << false << false;
        QTest::newRow("otro puerto") << "http://127.0.0.1:1/logo.png" << marcaBien << bien << false << false;
        QTest::newRow("la marca falla") << "{base}/logo.png" << RespuestaPrueba::json("{}", 500) << bien << false << false;
        QTest::newRow("no es imagen") << "{base}/logo.png" << marcaBien << RespuestaPrueba::json("hola") << true << false;
        QTest::newRow("error sin imagen") << "{base}/logo.png" << marcaBien << RespuestaPrueba::json("{}", 404) << true
                                         << false;
        // The download's status is not looked at: bytes that are an image are the logo.
        QTest::newRow("imagen con estado de error") << "{base}/logo.png" << marcaBien << imagen(png(40, 20), 404)
                                                    << true << true;
        QTest::newRow("el mismo servidor") << "{base}/logo.png" << marcaBien << bien << true << true;
    }
    void sinLogoSeVeElNombre()
    {
        QFETCH(QString, logoUrl);
        QFETCH(RespuestaPrueba, marca);
        QFETCH(RespuestaPrueba, descarga);
        QFETCH(bool, pideDescarga);
        QFETCH(bool, hayLogo);
        Menu m;
        logoUrl.replace(QStringLiteral("{base}"), m.base());
        if (marca.cuerpo.isEmpty())
            marca = tst_inicio::marca(logoUrl == QLatin1String("-") ? QJsonValue(QJsonValue::Undefined) : QJsonValue(logoUrl));
        m.banco.servidor.cuando("GET", kMarca, marca);
        m.banco.servidor.cuando("GET", QStringLiteral("/logo.png"), descarga);
        HomeViewModel &vm = m.crear();
        vm.iniciar();
        QTRY_COMPARE(m.banco.servidor.cuantas("GET", kMarca), 1);
        if (pideDescarga)
            QTRY_COMPARE(m.banco.servidor.cuantas("GET", QStringLiteral("/logo.png")), 1);
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(vm.hayLogo(), hayLogo);
        QCOMPARE(vm.logoFuente().isEmpty(), !hayLogo);
        QCOMPARE(m.banco.servidor.cuantas("GET", QStringLiteral("/logo.png")), pideDescarga ? 1 : 0);
        QCOMPARE(vm.nombreCuenta(), QStringLiteral("Autos del Norte"));
    }

    void direccionesDeLogoPermitidas_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("permitida");
        QTest::newRow("https de otro sitio") << "https://cdn.ejemplo.mx/logo.png" << "https://api.velocara.mx" << true;
        QTest::newRow("http del mismo servidor") << "http://127.0.0.1:8080/l.png" << "http://127.0.0.1:8080" << true;
        QTest::newRow("https del servidor") << "https://api.velocara.mx/l.png" << "https://api.velocara.mx" << true;
        QTest::newRow("http de otro sitio") << "http://cdn.ejemplo.mx/logo.png" << "https://api.velocara.mx" << false;
        QTest::newRow("http del servidor https") << "http://api.velocara.mx/l.png" << "https://api.velocara.mx" << false;
        QTest::newRow("otro puerto") << "http://127.0.0.1:9/l.png" << "http://127.0.0.1:8080" << false;
        QTest::newRow("archivo local") << "file:///etc/passwd" << "https://api.velocara.mx" << false;
        QTest::newRow("datos") << "data:image/png;base64,AAAA" << "https://api.velocara.mx" << false;
        QTest::newRow("con usuario") << "https://yo:clave@cdn.ejemplo.mx/l.png" << "https://api.velocara.mx" << false;
        QTest::newRow("relativa") << "/logo.png" << "https://api.velocara.mx" << false;
        QTest::newRow("vacía") << "" << "https://api.velocara.mx" << false;
    }
    void direccionesDeLogoPermitidas()
    {
        QFETCH(QString, logo);
        QFETCH(QString, base);
        QFETCH(bool, permitida);
        QCOMPARE(HomeViewModel::urlLogoPermitida(logo, base).has_value(), permitida);
    }

    void otraCuentaBorraElLogoAlInstante()
    {
        Menu m;
        m.banco.servidor.cuando("GET", kMarca, marca(m.base() + QStringLiteral("/logo.png")));
        m.banco.servidor.cuando("GET", QStringLiteral("/logo.png"), imagen(png(40, 20)));
        HomeViewModel &vm = m.crear();
        vm.iniciar();
        QTRY_VERIFY(vm.hayLogo());

        m.perfiles->activar(textoUuid(m.sur.id));
        QVERIFY(!vm.hayLogo());
        QCOMPARE(vm.nombreCuenta(), QStringLiteral("Autos del Sur"));
        QTRY_VERIFY(vm.hayLogo());
        QCOMPARE(m.banco.servidor.cuantas("GET", kMarca), 2);
        QCOMPARE(m.banco.servidor.ultima().ruta, QStringLiteral("/logo.png"));

        // A reload that keeps the same account does not fetch it again.
        m.perfiles->recargar();
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(m.banco.servidor.cuantas("GET", kMarca), 2);
    }

    void unLogoViejoNoPisaAlNuevo()
    {
        Menu m;
        const QString base = m.base();
        m.banco.servidor.cuando("GET", kMarca, [base](const PeticionGrabada &p) {
            const bool norte = p.header("X-API-Key") == "clave-norte";
            return marca(base + (norte ? QStringLiteral("/norte.png") : QStringLiteral("/sur.png")), norte ? 250 : 0);
        });
        m.banco.servidor.cuando("GET", QStringLiteral("/norte.png"), imagen(png(10, 10)));
        m.banco.servidor.cuando("GET", QStringLiteral("/sur.png"), imagen(png(30, 10)));
        HomeViewModel &vm = m.crear();
        vm.iniciar(); // the north's branding is slow
        m.perfiles->activar(textoUuid(m.sur.id));
        QTRY_VERIFY(vm.hayLogo());
        QCOMPARE(vm.logo().size(), QSize(30, 10));
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(vm.logo().size(), QSize(30, 10));
        QCOMPARE(m.banco.servidor.cuantas("GET", QStringLiteral("/norte.png")), 0);
    }

    void elMenuSeVaConPeticionesEnCamino()
    {
        Menu m;
        RespuestaPrueba cuenta = conteo(2);
        cuenta.retenida = true;
        RespuestaPrueba empresa = marca(m.base() + QStringLiteral("/logo.png"));
        empresa.retenida = true;
        m.banco.servidor.cuando("GET", kConteo, cuenta);
        m.banco.servidor.cuando("GET", kMarca, empresa);
        m.tocarAviso({{"tipo", "consigna_nueva"}});
        QCoreApplication::processEvents();
        m.crear().iniciar();
        QTRY_COMPARE(m.banco.servidor.retenidas(), 2);
        QPointer<HomeViewModel> menu(m.vm.get());
        m.vm.reset();
        QVERIFY(!menu);
        // Both replies arrive after the menu is gone and reach nothing: no
        // logo is asked for, no shortcut is taken.
        QSignalSpy enviadas(&m.banco.servidor, &ServidorPrueba::respuestaEnviada);
        QCOMPARE(m.banco.servidor.soltarRetenidas(), 2);
        QTRY_COMPARE(enviadas.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(m.banco.servidor.cuantas("GET", QStringLiteral("/logo.png")), 0);
        QVERIFY(m.atajos.path().isEmpty());
        // Nobody took the pending value: the next menu will.
        QVERIFY(NotificationDelegate::tomarAbrirConsignacionesPendiente());
    }
};

VELOCARA_TEST_MAIN(TestInicio)

} // namespace tst_inicio

#include "tst_inicio.moc"
