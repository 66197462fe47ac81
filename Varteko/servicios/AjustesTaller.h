#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Varteko {

// One workshop's settings: a small typed JSON file in that workshop's folder,
// read afresh on every use and written whole and atomically. The table of
// defaults lives here in code: a registered value answers only while the file
// holds none for its key, so an emptied text stays empty and a stored false
// stays false.
class AjustesTaller
{
public:
    explicit AjustesTaller(QString ruta);

    static QString horarioPorDefecto();
    static QString terminosPorDefecto();
    static constexpr double kTarifaPorDefecto = 450.0;

    QString ruta() const { return m_ruta; }

    // Registers the fallbacks of the "taller." keys for this file for the rest
    // of the process (every later handle on the same file sees them).
    void registrarValores(const QString &nombre) const;

    // "taller.nombre", "taller.direccion", "taller.telefono", "taller.horario",
    // "taller.terminos": the stored text, else the registered one, else "".
    QString texto(const QString &clave) const;
    double tarifaHora() const;
    // "avisos.<categoria>": a stored Boolean, else on.
    bool avisoActivo(const QString &categoria) const;
    // "citas.vistas": none until the first check stored a list.
    std::optional<QStringList> citasVistas() const;

    // Any stored value (undefined when the file holds none for `clave`).
    QJsonValue valor(const QString &clave) const;
    // Every stored value, from one read of the file.
    QJsonObject valores() const;

    // Writes fail with `ErrorTaller` (nothing is changed then).
    void setValor(const QString &clave, const QJsonValue &valor) const;
    // Several keys in one replacement of the file: all of them or none.
    void setValores(const QJsonObject &valores) const;
    void setTexto(const QString &clave, const QString &valor) const;
    void setTarifaHora(double pesos) const;
    void setAvisoActivo(const QString &categoria, bool activo) const;
    void setCitasVistas(const QStringList &ids) const;

private:
    QJsonObject leer() const;
    void escribir(const QJsonObject &valores) const;

    QString m_ruta;
};

} // namespace Varteko
