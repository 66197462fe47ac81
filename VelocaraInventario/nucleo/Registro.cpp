/*
 * Turns decoding failures into log lines that name the place and the reason but leave the failing
 * value out. `fallaDecodificacion` passes the detail through `sinValores`, which walks its ": "
 * pieces from left to right, keeps the ones shaped like member names and ends at the first other
 * piece.
 */
#include "Registro.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcDecodificacion, "velocara.decodificacion", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcDescargas, "velocara.descargas", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcModulos, "velocara.modulos", QtWarningMsg)

namespace registro {

QString sinValores(const QString &detalle)
{
    // The codec's reasons; whatever follows one of them (after ": ") is a value.
    static const QLatin1StringView kMotivos[] = {
        QLatin1StringView("Se esperaba"),           QLatin1StringView("Entero fuera de rango"),
        QLatin1StringView("Número no representable"), QLatin1StringView("Importe no reconocido"),
        QLatin1StringView("Importe fuera de rango"), QLatin1StringView("Fecha no reconocida"),
        QLatin1StringView("Falta el campo"),        QLatin1StringView("Código desconocido"),
        QLatin1StringView("La respuesta no es JSON"), QLatin1StringView("UUID no válido"),
        QLatin1StringView("URL no válida"),
    };
    // The listed reasons contain spaces, so they fail this pattern and end the path.
    static const QRegularExpression kMiembro(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    const QStringList partes = detalle.split(QStringLiteral(": "));
    QStringList ruta;
    for (const QString &parte : partes) {
        if (kMiembro.match(parte).hasMatch()) {
            ruta.append(parte);
            continue;
        }
        // An empty detail, or a piece that matches no listed reason, gives this fixed text instead
        // of its own.
        QString motivo = QStringLiteral("motivo no reconocido");
        for (const QLatin1StringView conocido : kMotivos) {
            // The table holds UTF-8 bytes, so accented reasons such as "Número" match only after
            // this conversion.
            if (parte.startsWith(QString::fromUtf8(conocido.data(), conocido.size()))) {
                motivo = parte;
                break;
            }
        }
        // "Se esperaba un entero y llegó 1.5": the number is a value.
        if (motivo.startsWith(QLatin1String("Se esperaba un entero")))
            motivo = QStringLiteral("Se esperaba un entero");
        ruta.append(motivo);
        break;
    }
    return ruta.join(QStringLiteral(": "));
}

void fallaDecodificacion(const char *tipo, const QString &detalle)
{
    // Checked first so that a silent category costs no splitting or matching.
    if (lcDecodificacion().isDebugEnabled())
        qCDebug(lcDecodificacion, "%s: %s", tipo, qUtf8Printable(sinValores(detalle)));
}

} // namespace registro
