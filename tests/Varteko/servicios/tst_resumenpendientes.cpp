/*
 * Checks the JSON summary of pending matters as a file: its exact keys and time format, its
 * permissions, and what a sign-out leaves in it. Two further cases must leave earlier content
 * untouched: saving without a location and saving to a full disk. The tests build their entries
 * with pendientes() and read the result back from disk through the small helpers, not from the
 * object that wrote it. sinUbicacion() and vacioAlCerrarSesion() share the default path, and each
 * sets up the state it needs there.
 */
#include "ApoyoPruebas.h"
#include "DiscoLleno.h"
#include "Pendientes.h"
#include "Sesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace tst_resumenpendientes {

using namespace Varteko;

namespace {
// The urgent entries are the last ones, so that a summary has to move them forward: with 12 and 3
// they are p9, p10 and p11. The quotes in the title make the writer escape them.
QList<Pendiente> pendientes(int cuantos, int urgentes)
{
    QList<Pendiente> r;
    for (int i = 0; i < cuantos; ++i) {
        Pendiente p;
        p.id = QStringLiteral("p%1").arg(i);
        p.titulo = QStringLiteral("Título \"%1\"").arg(i);
        p.detalle = QStringLiteral("Detalle %1").arg(i);
        p.icono = QStringLiteral("calendar");
        p.urgente = i >= cuantos - urgentes;
        r.append(p);
    }
    return r;
}

// A file that cannot be opened or parsed gives an empty object, not a failure. Tests that must
// tell a missing key from a zero or empty value pass a default of their own.
QJsonObject leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

namespace {
// Empty also when the file cannot be opened, so a comparison means something only after checking
// that the first reading was not empty.
QByteArray leerBytes(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstResumenPendientes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        // Qt derives per-application folders and settings from these two names, so they are set
        // before any test asks for a path.
        QCoreApplication::setOrganizationName(QStringLiteral("VelocaraPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("ResumenPendientes"));
        Sesion::establecerCarpetaBase(m_dir.path());
    }

    void formato()
    {
        const QString ruta = m_dir.filePath(QStringLiteral("w/pendientes.json"));
        // The 700 ms show that the stamp is cut to the second and not rounded: 13:05:09, not
        // 13:05:10.
        const QDateTime ahora(QDate(2026, 12, 16), QTime(13, 5, 9, 700), Qt::UTC);
        ResumenPendientes::de(pendientes(12, 3), QStringLiteral("Taller Centro"), ahora).guardar(ruta);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The compact form can be seen only in the raw bytes, since parsing discards the white
        // space.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(!bytes.contains("\": "));
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        // QJsonObject returns its keys sorted, so this comparison also fails on an additional key.
        QCOMPARE(o.keys(), (QStringList{"actualizado", "items", "taller", "total", "urgentes"}));
        QCOMPARE(o.value("taller").toString(), QStringLiteral("Taller Centro"));
        QCOMPARE(o.value("total").toInt(), 12);
        QCOMPARE(o.value("urgentes").toInt(), 3);
        QCOMPARE(o.value("actualizado").toString(), QStringLiteral("2026-12-16T13:05:09Z"));
        const QJsonArray items = o.value("items").toArray();
        QCOMPARE(items.size(), 8);
        for (const QJsonValue &v : items) {
            const QJsonObject i = v.toObject();
            QCOMPARE(i.keys(), (QStringList{"detalle", "icono", "id", "titulo", "urgente"}));
            QVERIFY(i.value("urgente").isBool());
        }
        // Of the urgent p9, p10 and p11 the first keeps its place in front.
        QCOMPARE(items.first().toObject().value("titulo").toString(), QStringLiteral("Título \"9\""));

        // Saved over the full summary: an empty list must still write an items array, and the
        // default of -1 tells a written 0 from a missing key.
        ResumenPendientes::de({}, QStringLiteral("Taller Centro"), ahora).guardar(ruta);
        const QJsonObject vacio = leer(ruta);
        QVERIFY(vacio.value("items").isArray());
        QCOMPARE(vacio.value("items").toArray().size(), 0);
        QCOMPARE(vacio.value("total").toInt(-1), 0);
        QCOMPARE(vacio.value("urgentes").toInt(-1), 0);
    }

    // No location (no data folder on this computer) writes nothing: neither
    // a file in the working folder nor over the summary at the usual place.
    // Customer names and vehicles: 0600 in 0700, also over an older 0644 in 0755.
    void archivoPrivado()
    {
        const QString carpeta = m_dir.filePath(QStringLiteral("privada"));
        const QString ruta = carpeta + QStringLiteral("/pendientes.json");
        QVERIFY(QDir().mkpath(carpeta));
        const auto abierto = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                           | QFileDevice::ExeOther;
        // Folder and file are opened up beforehand because saving must also tighten permissions
        // that already exist, not just set them on creation.
        QVERIFY(QFile::setPermissions(carpeta, abierto));
        {
            QFile viejo(ruta);
            QVERIFY(viejo.open(QIODevice::WriteOnly));
            viejo.write("{}");
        }
        QVERIFY(QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
        ResumenPendientes::de(pendientes(2, 1), QStringLiteral("Taller Centro"), QDateTime::currentDateTimeUtc()).guardar(ruta);
        QCOMPARE(leer(ruta).value("total").toInt(), 2);
        const auto soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Qt reports the current user's rights beside the owner's; the user bits are masked out so
        // that the owner, group and other bits are compared alone.
        QCOMPARE(QFileInfo(ruta).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::Permissions(soloDueno));
        QCOMPARE(QFileInfo(carpeta).permissions()
                     & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::Permissions(soloDueno | QFileDevice::ExeOwner));
    }

    // Saving to an empty path must do nothing. The working folder is switched to an empty one,
    // where a stray relative file would show up, and the usual summary is compared byte for byte.
    void sinUbicacion()
    {
        const QString usual = ResumenPendientes::rutaPorDefecto();
        QVERIFY(!usual.isEmpty());
        ResumenPendientes::de(pendientes(2, 1), QStringLiteral("Antes"), QDateTime::currentDateTimeUtc()).guardar(usual);
        const QByteArray antes = leerBytes(usual);
        QVERIFY(!antes.isEmpty());
        QTemporaryDir trabajo;
        const QString previa = QDir::currentPath();
        QVERIFY(QDir::setCurrent(trabajo.path()));
        ResumenPendientes::vacio().guardar(QString());
        // Restored before the checks, because a failing QCOMPARE leaves the function at once and
        // the process would stay in a folder about to be deleted.
        QVERIFY(QDir::setCurrent(previa));
        QCOMPARE(QDir(trabajo.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(leerBytes(usual), antes);
    }

    // Every sign-out of the process writes the same empty summary.
    void vacioAlCerrarSesion()
    {
        const QString ruta = ResumenPendientes::rutaPorDefecto();
        QVERIFY(!ruta.isEmpty());
        // Without the old file, whatever is read next was written by this sign-out.
        QFile::remove(ruta);
        Sesion::shared().cerrar();
        const QJsonObject primero = leer(ruta);
        // The default "x" makes a missing key fail, where an empty name is expected.
        QCOMPARE(primero.value("taller").toString(QStringLiteral("x")), QString());
        QCOMPARE(primero.value("items").toArray().size(), 0);
        // Until the clock shows another second than the stamp written.
        const QString escrito = primero.value("actualizado").toString();
        // Two sign-outs within the same second would carry equal stamps anyway. Once the clock has
        // moved on, equality shows that the second one did not take a new time.
        QVERIFY(QTest::qWaitFor([&] {
            return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")) != escrito;
        }, 5000));
        Sesion::shared().cerrar();
        const QJsonObject segundo = leer(ruta);
        // The whole object is compared, the time in "actualizado" included.
        QCOMPARE(segundo, primero);
        QVERIFY(!primero.value("actualizado").toString().isEmpty());
    }

    // A write that fails leaves the previous file whole.
    void escrituraFallida()
    {
        DiscoLleno disco;
        if (!disco.montado())
            QSKIP("Se necesita montar un disco pequeño (root).");
        const QString ruta = disco.ruta() + QStringLiteral("/pendientes.json");
        ResumenPendientes::de(pendientes(2, 1), QStringLiteral("Antes"), QDateTime::currentDateTimeUtc()).guardar(ruta);
        const QJsonObject antes = leer(ruta);
        QCOMPARE(antes.value("total").toInt(), 2);
        // The workshop's settings (and its upload bookkeeping) likewise.
        const AjustesTaller ajustes(disco.ruta() + QStringLiteral("/Ajustes.json"));
        // This value and the summary above have to be written while there is still room, since
        // they are what must survive.
        ajustes.setTexto(QStringLiteral("taller.nombre"), QStringLiteral("Taller Centro"));
        QVERIFY(disco.llenar());
        // Settings report a failed write with an exception. The summary's guardar() below must
        // fail quietly instead, as an exception there would end the test.
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, ajustes.setTexto(QStringLiteral("taller.direccion"), QString(300, QLatin1Char('x'))));
        QCOMPARE(ajustes.texto(QStringLiteral("taller.nombre")), QStringLiteral("Taller Centro"));
        // Twelve entries where there were two, so the new summary would be larger than the one it
        // replaces.
        ResumenPendientes::de(pendientes(12, 3), QStringLiteral("Después"), QDateTime::currentDateTimeUtc()).guardar(ruta);
        QCOMPARE(leer(ruta), antes);
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstResumenPendientes)

} // namespace tst_resumenpendientes

#include "tst_resumenpendientes.moc"
