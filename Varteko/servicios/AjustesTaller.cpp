/*
 * Reads the workshop's JSON file anew for each getter; texts and the hourly rate then fall back to
 * a process-wide table keyed by file path. Setters all go through escribir, which merges the given
 * keys over the stored ones and replaces the file. A handle holds nothing but its path, so two
 * handles on the same path share both the file and the registered values.
 */
#include "AjustesTaller.h"

#include "ErrorTaller.h"
#include "EscrituraTaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>

namespace Varteko {

namespace {
// The registration layer: per settings file, for the life of the process.
QHash<QString, QJsonObject> &registrados()
{
    // Built on first use, so it exists whenever the first handle asks for it.
    static QHash<QString, QJsonObject> r;
    return r;
}
} // namespace

AjustesTaller::AjustesTaller(QString ruta) : m_ruta(std::move(ruta)) {}

QString AjustesTaller::horarioPorDefecto()
{
    return QStringLiteral("Lunes a viernes de 9:00 a 18:00, sábados de 9:00 a 14:00");
}

QString AjustesTaller::terminosPorDefecto()
{
    return QStringLiteral(
        "El taller es responsable del vehículo y de los objetos inventariados mientras estén bajo su resguardo. "
        "Las reparaciones cubiertas por garantía Tavri están sujetas a la autorización de Tavri América Latina; "
        "lo no cubierto se cotizará y se realizará sólo con autorización del cliente. Los vehículos no recogidos "
        "3 días después del aviso de \"listo para entrega\" podrán generar cargo por resguardo.");
}

void AjustesTaller::registrarValores(const QString &nombre) const
{
    // Replaces the earlier entry for this path, so registering again with another name renews that
    // fallback. The file itself is not touched.
    registrados().insert(m_ruta, QJsonObject{{QStringLiteral("taller.nombre"), nombre},
                                             {QStringLiteral("taller.direccion"), QString()},
                                             {QStringLiteral("taller.telefono"), QString()},
                                             {QStringLiteral("taller.horario"), horarioPorDefecto()},
                                             {QStringLiteral("taller.terminos"), terminosPorDefecto()},
                                             {QStringLiteral("taller.tarifaHora"), kTarifaPorDefecto}});
}

QJsonObject AjustesTaller::leer() const
{
    // A file that cannot be opened, is not JSON or holds an array at its top gives an empty
    // object, so callers see every key as undefined.
    QFile f(m_ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void AjustesTaller::escribir(const QJsonObject &valores) const
{
    // The file is rewritten whole, so the stored keys are loaded first; without this merge, saving
    // one setting would erase the others.
    QJsonObject todo = leer();
    for (auto i = valores.begin(); i != valores.end(); ++i)
        todo.insert(i.key(), i.value());
    QDir().mkpath(QFileInfo(m_ruta).path());
    // QSaveFile replaces the target only on commit, so a failed open or write throws with the
    // former file still in place.
    QSaveFile f(m_ruta);
    const QByteArray datos = QJsonDocument(todo).toJson();
    if (!f.open(QIODevice::WriteOnly) || !escribirYConfirmar(f, datos))
        throw ErrorTaller(QStringLiteral("No se pudieron guardar los ajustes del taller."));
    // Set after the replacement, when the path names the new file: only its owner may read or
    // write it.
    QFile::setPermissions(m_ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString AjustesTaller::texto(const QString &clave) const
{
    const QJsonValue v = leer().value(clave);
    // A stored value of another type, such as a number, counts as absent here.
    if (v.isString())
        return v.toString();
    const QJsonValue r = registrados().value(m_ruta).value(clave);
    return r.isString() ? r.toString() : QString();
}

double AjustesTaller::tarifaHora() const
{
    const QJsonValue v = leer().value(QStringLiteral("taller.tarifaHora"));
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return v.toDouble();
    const QJsonValue r = registrados().value(m_ruta).value(QStringLiteral("taller.tarifaHora"));
    return r.isDouble() ? r.toDouble() : 0.0;
}

bool AjustesTaller::avisoActivo(const QString &categoria) const
{
    const QJsonValue v = leer().value(QStringLiteral("avisos.") + categoria);
    return v.isBool() ? v.toBool() : true;
}

std::optional<QStringList> AjustesTaller::citasVistas() const
{
    const QJsonValue v = leer().value(QStringLiteral("citas.vistas"));
    // A missing list differs from an empty one: an array without strings gives an empty list, not
    // none.
    if (!v.isArray())
        return std::nullopt;
    QStringList r;
    for (const QJsonValue &x : v.toArray())
        if (x.isString())
            r.append(x.toString());
    return r;
}

QJsonValue AjustesTaller::valor(const QString &clave) const
{
    return leer().value(clave);
}

QJsonObject AjustesTaller::valores() const
{
    return leer();
}

void AjustesTaller::setValor(const QString &clave, const QJsonValue &valor) const
{
    escribir({{clave, valor}});
}

void AjustesTaller::setValores(const QJsonObject &valores) const
{
    escribir(valores);
}

void AjustesTaller::setTexto(const QString &clave, const QString &valor) const
{
    escribir({{clave, valor.isNull() ? QString(QLatin1String("")) : valor}});
}

void AjustesTaller::setTarifaHora(double pesos) const
{
    // Checked before any write. Both ends are accepted, 0 and 1,000,000; JSON has no form for NaN
    // or infinity.
    if (!std::isfinite(pesos) || pesos < 0 || pesos > 1'000'000)
        throw ErrorTaller(QStringLiteral("La tarifa por hora no es válida."));
    escribir({{QStringLiteral("taller.tarifaHora"), pesos}});
}

void AjustesTaller::setAvisoActivo(const QString &categoria, bool activo) const
{
    escribir({{QStringLiteral("avisos.") + categoria, activo}});
}

void AjustesTaller::setCitasVistas(const QStringList &ids) const
{
    escribir({{QStringLiteral("citas.vistas"), QJsonArray::fromStringList(ids)}});
}

} // namespace Varteko
