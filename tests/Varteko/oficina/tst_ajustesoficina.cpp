// The workshop's settings (written at each change, failed writes rolled back,
// a stored false kept) and the notices tab's grouping, which follows the
// notice switches at the centre's next recomputation.

#include "AjustesViewModel.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "AvisosViewModel.h"
#include "Servidor.h"
#include "Sesion.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace tst_ajustesoficina {

using namespace Varteko;

namespace {
QStringList titulos(const QVariantList &filas)
{
    QStringList r;
    for (const QVariant &f : filas)
        r.append(f.toMap().value(QStringLiteral("titulo")).toString());
    return r;
}
} // namespace

class TstAjustesOficina : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;

    void entrar(const QString &id, const QString &nombre = QStringLiteral("Taller Norte"))
    {
        ConfiguracionHost h;
        h.urlBase = QStringLiteral("http://127.0.0.1:9");
        h.apiKey = QStringLiteral("k");
        h.apiSecret = QStringLiteral("s");
        h.tallerId = id;
        h.nombre = nombre;
        h.correo = QStringLiteral("taller@norte.mx");
        h.avisos = {[] { return false; }, {}};
        configurarTaller(h);
        Sesion::ajustesDe(id).registrarValores(nombre);
    }

private slots:
    void initTestCase()
    {
        // The pending items date appointments in the computer's zone: a
        // workshop's computer in Mexico.
        qputenv("TZ", "America/Mexico_City");
        ::tzset();
        prepararHogarDePrueba();
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("TallerAjustes"));
        Sesion::establecerCarpetaBase(m_base.path());
    }

    void valoresYCambios()
    {
        entrar(QStringLiteral("valores"));
        AjustesViewModel vm;
        vm.setTallerId(QStringLiteral("valores"));
        QCOMPARE(vm.taller(), QStringLiteral("Taller Norte"));
        QCOMPARE(vm.usuario(), QStringLiteral("taller@norte.mx"));
        QCOMPARE(vm.nombre(), QStringLiteral("Taller Norte"));
        QCOMPARE(vm.direccion(), QString());
        QCOMPARE(vm.horario(), QStringLiteral("Lunes a viernes de 9:00 a 18:00, sábados de 9:00 a 14:00"));
        QCOMPARE(vm.terminos().size(), 394);
        QCOMPARE(vm.tarifaHora(), formatoDinero(450));

        // An emptied name stays empty; the registered default does not come back.
        vm.setNombre(QString());
        QCOMPARE(AjustesViewModel().nombre(), QString()); // read afresh from the file
        QCOMPARE(vm.nombre(), QString());

        vm.setTerminos(QStringLiteral("Otras condiciones"));
        QCOMPARE(Sesion::ajustesDe(QStringLiteral("valores")).texto(QStringLiteral("taller.terminos")),
                 QStringLiteral("Otras condiciones"));
        vm.restaurarTerminos();
        QCOMPARE(vm.terminos(), AjustesTaller::terminosPorDefecto());

        // The rate: an amount as typed, or nothing stored.
        QVERIFY(vm.ponerTarifa(QStringLiteral("$1,250.50")));
        QCOMPARE(Sesion::ajustesDe(QStringLiteral("valores")).tarifaHora(), 1250.5);
        QVERIFY(!vm.ponerTarifa(QStringLiteral("mil")));
        QVERIFY(!vm.ponerTarifa(QStringLiteral("-5")));
        QCOMPARE(Sesion::ajustesDe(QStringLiteral("valores")).tarifaHora(), 1250.5);
        QVERIFY(vm.ponerTarifa(QStringLiteral("0")));
        QCOMPARE(Sesion::ajustesDe(QStringLiteral("valores")).tarifaHora(), 0.0);

        // A stored false stays false, and is shown as off.
        vm.ponerAviso(QStringLiteral("compras"), false);
        QCOMPARE(vm.avisos().at(2).toMap().value("activo").toBool(), false);
        QVERIFY(!Sesion::ajustesDe(QStringLiteral("valores")).avisoActivo(QStringLiteral("compras")));
        QVERIFY(Sesion::ajustesDe(QStringLiteral("valores")).avisoActivo(QStringLiteral("citas")));
        QVERIFY(vm.error().isEmpty());
    }

    // A write that cannot happen leaves the stored value on screen and says so.
    void escrituraFallidaSeRevierte()
    {
        entrar(QStringLiteral("fallida"));
        AjustesViewModel vm;
        vm.setTallerId(QStringLiteral("fallida"));
        vm.setDireccion(QStringLiteral("Av. Juárez 10"));
        const QString ruta = Sesion::ajustesDe(QStringLiteral("fallida")).ruta();
        QVERIFY(QFile::remove(ruta));
        QVERIFY(QDir().mkpath(ruta)); // a folder where the file goes: no write can succeed
        QSignalSpy cambio(&vm, &AjustesViewModel::cambiado);
        vm.setNombre(QStringLiteral("Otro nombre"));
        QVERIFY(vm.error().startsWith(QStringLiteral("No se pudo guardar")));
        QCOMPARE(vm.nombre(), QStringLiteral("Taller Norte"));
        QCOMPARE(cambio.size(), 1); // the field is told to show the stored value
        vm.ponerAviso(QStringLiteral("citas"), false);
        QVERIFY(vm.avisos().at(0).toMap().value("activo").toBool());
        QVERIFY(QDir(ruta).removeRecursively());
        vm.setNombre(QStringLiteral("Otro nombre"));
        QVERIFY(vm.error().isEmpty());
        QCOMPARE(vm.nombre(), QStringLiteral("Otro nombre"));
    }

    // Category order, urgent first inside each; a switch turned off empties
    // its section at the next recomputation; the screen never asks for one.
    void gruposDeAvisos()
    {
        entrar(QStringLiteral("avisos"));
        std::unique_ptr<AlmacenTaller> almacen = Sesion::contenedor(*Sesion::shared().taller());
        const QDate hoy = QDate::currentDate();
        auto cita = [&](int n, int dias) {
            Cita c;
            c.id = QUuid::createUuid();
            c.fecha = hoy.addDays(dias).toString(QStringLiteral("yyyy-MM-dd"));
            c.hora = QStringLiteral("12:00");
            c.nombre = QString(QChar(u'A' + n));
            c.servicio = QStringLiteral("Reparación");
            c.estado = QStringLiteral("pendiente");
            c.origen = QStringLiteral("web");
            return c;
        };
        // A (in 5 days), B (tomorrow: urgent), C (in 6 days), D (tomorrow: urgent).
        const QList<Cita> citas{cita(0, 5), cita(1, 1), cita(2, 6), cita(3, 1)};
        CentroAvisos::Fuentes f;
        f.almacen = almacen.get();
        f.citas = [citas] { return citas; };
        f.ajustes = Sesion::ajustesDe(QStringLiteral("avisos"));
        f.rutaResumen = m_base.filePath(QStringLiteral("resumen.json"));
        CentroAvisos centro(f);
        AvisosViewModel vm;
        vm.setCentro(&centro);
        QVERIFY(vm.grupos().isEmpty());
        QSignalSpy listo(&centro, &CentroAvisos::refrescado);
        centro.refrescar();
        QVERIFY(listo.wait());
        const QVariantList grupos = vm.grupos();
        QCOMPARE(grupos.size(), 1);
        QCOMPARE(grupos.first().toMap().value("titulo").toString(), QStringLiteral("Citas"));
        QCOMPARE(titulos(grupos.first().toMap().value("filas").toList()),
                 (QStringList{"Confirmar cita de B", "Confirmar cita de D", "Confirmar cita de A",
                              "Confirmar cita de C"}));
        QCOMPARE(vm.total(), 4);
        QCOMPARE(vm.urgentes(), 2);

        // Opening an item leads to its appointment.
        const int indice = grupos.first().toMap().value("filas").toList().first().toMap().value("indice").toInt();
        vm.abrir(indice);
        QCOMPARE(Navegacion::shared().pestana(), Navegacion::citas);
        QCOMPARE(*Navegacion::shared().citaPorAbrir(), citas.at(1).id);
        Navegacion::shared().setCitaPorAbrir(std::nullopt);

        // The settings switch: stored, and the centre recomputes without it.
        AjustesViewModel ajustes;
        ajustes.setTallerId(QStringLiteral("avisos"));
        ajustes.setCentro(&centro);
        ajustes.ponerAviso(QStringLiteral("citas"), false);
        QVERIFY(centro.esperando());
        QVERIFY(listo.wait());
        QVERIFY(vm.grupos().isEmpty());
        QCOMPARE(vm.total(), 0);
        ajustes.ponerAviso(QStringLiteral("citas"), true);
        QVERIFY(listo.wait());
        QCOMPARE(vm.total(), 4);
    }

    void textoRelativo_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ya") << 30 << "ahora";
        QTest::newRow("un minuto") << 61 << "en 1 minuto";
        QTest::newRow("horas") << 3 * 3600 + 5 << "en 3 horas";
        QTest::newRow("mañana") << 86400 + 60 << "mañana";
        QTest::newRow("pasado") << 2 * 86400 + 60 << "pasado mañana";
        QTest::newRow("días") << 5 * 86400 << "en 5 días";
        QTest::newRow("semanas") << 21 * 86400 << "en 3 semanas";
    }

    void textoRelativo()
    {
        QFETCH(int, segundos);
        const QDateTime ahora(QDate(2030, 1, 2), QTime(10, 0), Qt::UTC);
        QTEST(AvisosViewModel::textoRelativo(ahora.addSecs(segundos), ahora), "texto");
    }
};

VELOCARA_PRUEBA(TstAjustesOficina)

} // namespace tst_ajustesoficina

#include "tst_ajustesoficina.moc"
