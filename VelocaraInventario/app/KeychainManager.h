#pragma once

#include "AlmacenSecretos.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// The dictionary of texts that holds this device's accounts, kept as one item
// ("credenciales") of the secret store.
//
// After the first good read the dictionary is mirrored in memory; every write
// goes to the store first and reaches the mirror only once the store took it,
// so the mirror never holds what the store does not.
//
// A stored dictionary that cannot be read is never replaced: writes are
// refused until it is dealt with, because replacing it would lose every
// account it holds. The same holds for an old credentials file that cannot be
// read while it still waits to be taken over.
class KeychainManager
{
public:
    using Diccionario = QMap<QString, QString>;

    enum class Estado {
        Disponible,      // the store answers and what it holds is readable
        LlaveroIlegible, // the stored item exists but is not a dictionary of texts
        ArchivoIlegible, // no stored item, and the old credentials file cannot be read
    };

    static constexpr const char *kCuenta = "credenciales";

    // `archivoAnterior` is where an old clear-text copy of the dictionary may
    // be found (normally `fileURL()`).
    explicit KeychainManager(std::unique_ptr<AlmacenSecretos> almacen, QString archivoAnterior = fileURL());
    // Over the system's secret service, under the application's identifier.
    static std::unique_ptr<KeychainManager> delSistema();

    // "<data folder>/Velocara/credenciales.json"; computing it creates nothing.
    static QString fileURL();

    // The stored dictionary; empty when nothing (readable) is stored.
    Diccionario cargar();
    // Replaces the whole stored dictionary. Empty when it was written;
    // otherwise the Spanish reason, and the stored dictionary is unchanged.
    std::optional<QString> guardar(const Diccionario &diccionario);

    Estado estado() const { return m_estado; }
    // True when no secret service answered and accounts live for this run only.
    bool soloEnMemoria() const { return m_soloEnMemoria; }
    // What the user should know about where accounts are kept; empty when all is well.
    QString aviso() const;

private:
    AlmacenSecretos &almacen() { return m_memoria ? *m_memoria : *m_almacen; }
    Diccionario tomarArchivoAnterior();
    std::optional<QString> escribirEnAlmacen(const Diccionario &diccionario);

    std::unique_ptr<AlmacenSecretos> m_almacen;
    std::unique_ptr<AlmacenEnMemoria> m_memoria; // set once the secret service failed to answer
    QString m_archivoAnterior;
    std::optional<Diccionario> m_espejo;
    Estado m_estado = Estado::Disponible;
    bool m_soloEnMemoria = false;
    bool m_archivoPorBorrar = false; // the old file was read and waits for the store to take it
    bool m_escribiendo = false;
};
