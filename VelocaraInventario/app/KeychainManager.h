#pragma once

#include "AlmacenSecretos.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The dictionary of texts that holds this device's accounts, kept as one item
// ("credenciales") of the secret store.
//
// The store is read once, without blocking (`preparar`); from then on the
// dictionary is mirrored in memory. Every change goes to the store first and
// reaches the mirror only once the store took it, so the mirror never holds
// what the store does not. Changes run one after another, each on the
// dictionary the previous one left.
//
// A stored item that cannot be read (or whose values `clavesIlegibles` names)
// does not block later writes: its bytes are first set aside under a second
// item of the same store ("credenciales-apartadas"), never in a file, the user
// is told once, and the next write replaces it. Only when setting it aside
// fails are writes refused, so that nothing is lost.
//
// A store that answers the reading with a failure (its unlock prompt was
// cancelled, it denied access) is not taken for a missing one: the user is
// told what happened, nothing is read meanwhile, and the store is read again
// before the next write, which goes on what that reading finds (and is refused
// when it fails again). A store with nothing stored is asked at the first
// reading whether it can keep an item at all (an item of its own, written and
// deleted at once): one that cannot says before anyone signs in that accounts
// are kept for this run only, and keeps them in memory once the first write
// fails too (a write that goes through ends that).
class KeychainManager : public QObject
{
    Q_OBJECT

public:
    using Diccionario = QMap<QString, QString>;
    // Changes the dictionary in place; a text refuses the change with that reason.
    using Cambio = std::function<std::optional<QString>(Diccionario &)>;

    enum class Estado {
        Disponible,      // the store answers and what it holds is readable (or was set aside)
        LlaveroIlegible, // the stored item is unreadable and could not be set aside
        SinLeer,         // the store failed to answer the reading; it is read again before a write
    };

    static constexpr const char *kCuenta = "credenciales";
    static constexpr const char *kApartadas = "credenciales-apartadas";
    // Written and deleted at once, to learn whether the store can keep an item.
    static constexpr const char *kPrueba = "prueba-de-escritura";

    // `archivoAnterior` is where an old clear-text copy of the dictionary may
    // be found (normally `fileURL()`).
    explicit KeychainManager(std::unique_ptr<AlmacenSecretos> almacen, QString archivoAnterior = fileURL());
    ~KeychainManager() override;
    // Over the system's secret service, under the application's identifier.
    static std::unique_ptr<KeychainManager> delSistema();

    // "<data folder>/Velocara/credenciales.json"; computing it creates nothing.
    static QString fileURL();

    // Reads the store once; later calls wait for that same reading.
    QCoro::Task<void> preparar();
    bool preparado() const { return m_espejo.has_value(); }

    // The stored dictionary as last read or written; empty (and the reading
    // started) while the store has not answered yet.
    Diccionario cargar();
    // Applies `cambio` to the stored dictionary and writes it. Empty when it was
    // written; otherwise the Spanish reason, and the stored dictionary is unchanged.
    QCoro::Task<std::optional<QString>> modificar(Cambio cambio);
    // Replaces the whole stored dictionary.
    QCoro::Task<std::optional<QString>> guardar(Diccionario diccionario);

    // Names the keys of a readable dictionary whose values cannot be read
    // either; they are set aside like an unreadable item. Set before the
    // first reading.
    std::function<QStringList(const Diccionario &)> clavesIlegibles;

    Estado estado() const { return m_estado; }
    // True when accounts live for this run only: no secret service answered,
    // the one that did cannot store, or its unlock prompt was cancelled.
    bool soloEnMemoria() const { return m_soloEnMemoria; }
    // What the user should know about where accounts are kept; empty when all is well.
    QString aviso() const;

signals:
    // The first reading of the store finished.
    void preparadoCambio();
    // A change finished (the next one may start).
    void turnoLibre();
    // A reading again, after one that failed, finished.
    void releido();

private:
    AlmacenSecretos &almacen() { return m_memoria ? *m_memoria : *m_almacen; }
    QCoro::Task<void> leerAlmacen();
    QCoro::Task<Diccionario> tomarArchivoAnterior();
    QCoro::Task<bool> apartar(QByteArray datos);
    QCoro::Task<std::optional<QString>> escribirEnAlmacen(Diccionario diccionario);
    QCoro::Task<void> probarEscritura();
    QCoro::Task<void> releerSiHaceFalta();
    // `modificar` once the store was read.
    QCoro::Task<std::optional<QString>> modificarLeido(Cambio cambio);

    std::unique_ptr<AlmacenSecretos> m_almacen;
    std::unique_ptr<AlmacenEnMemoria> m_memoria; // set once the secret service failed to answer
    QString m_archivoAnterior;
    std::optional<Diccionario> m_espejo;
    Estado m_estado = Estado::Disponible;
    bool m_soloEnMemoria = false;
    // Why: the user cancelled the keyring's unlock prompt (the keyring is there).
    bool m_desbloqueoCancelado = false;
    // The service answered that it holds no accounts item.
    bool m_almacenVacio = false;
    bool m_leyendo = false;
    bool m_releyendo = false;
    QString m_motivoSinLeer; // what the store answered to the failed reading, in Spanish
    bool m_escribiendo = false;
    bool m_archivoPorBorrar = false; // the old file was read and waits for the store to take it
    QString m_avisoApartado;         // told once, when something was set aside this run
    QString m_avisoArchivo;          // the old file could not be opened
};
