#pragma once

// NFC tags of the units: the reader and writer that a platform may have (the
// desktop has neither), the observable state the screens bind to, the tag
// token taken out of a scanned link, and the tag programming controls that
// record a programmed tag on the server when they know the unit.

#include "InventoryRepository.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The outcome of one tag read: the link found on the tag, or why it failed.
struct ResultadoLectura
{
    enum class Caso { ninguno, exito, error };
    Caso caso = Caso::ninguno;
    QUrl enlace;  // exito
    QString texto; // error

    static ResultadoLectura exito(QUrl enlace) { return {Caso::exito, std::move(enlace), {}}; }
    static ResultadoLectura error(QString texto) { return {Caso::error, {}, std::move(texto)}; }
    bool operator==(const ResultadoLectura &) const = default;
};

// The outcome of one tag write, with the sentence shown under the controls.
struct ResultadoEscritura
{
    enum class Caso { ninguno, exito, error };
    Caso caso = Caso::ninguno;
    QString texto;

    static ResultadoEscritura exito(QString texto) { return {Caso::exito, std::move(texto)}; }
    static ResultadoEscritura error(QString texto) { return {Caso::error, std::move(texto)}; }
    bool operator==(const ResultadoEscritura &) const = default;
};

// A platform's tag reader: one read at a time, its end reported once.
class LectorNFC
{
public:
    virtual ~LectorNFC() = default;
    virtual bool disponible() const = 0;
    virtual void leer(std::function<void(ResultadoLectura)> alTerminar) = 0;
};

// A platform's tag writer: writes the link as a URL record and, when asked,
// locks the tag afterwards.
class EscritorNFC
{
public:
    virtual ~EscritorNFC() = default;
    virtual bool disponible() const = 0;
    virtual void escribir(QUrl enlace, bool bloquear, std::function<void(ResultadoEscritura)> alTerminar) = 0;
};

// This desktop has no NFC hardware: nothing is ever read or written.
class SinLectorNFC final : public LectorNFC
{
public:
    bool disponible() const override { return false; }
    void leer(std::function<void(ResultadoLectura)>) override { }
};
class SinEscritorNFC final : public EscritorNFC
{
public:
    bool disponible() const override { return false; }
    void escribir(QUrl, bool, std::function<void(ResultadoEscritura)>) override { }
};

// The tag token of a scanned link: the value of the first query item named
// exactly "t", percent-decoded. None when the link has no such item, when the
// item has no value, or when the value is not a token (1 to 128 letters,
// digits, ".", "_", "~" or "-", and not "." or ".."): such a value never
// reaches a request.
std::optional<QString> tokenDeEnlace(const QUrl &enlace);
bool tieneFormaDeToken(const QString &valor);

// The reader state of one scan screen.
class NFCTagReader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo tiene la pantalla de escaneo")
    Q_PROPERTY(bool trabajando READ trabajando NOTIFY trabajandoChanged)
    Q_PROPERTY(bool disponible READ disponible CONSTANT)

public:
    explicit NFCTagReader(std::shared_ptr<LectorNFC> lector, QObject *parent = nullptr);

    bool disponible() const { return m_lector->disponible(); }
    bool trabajando() const { return m_trabajando; }
    const ResultadoLectura &resultado() const { return m_resultado; }

    // One read; without a reader (or while one runs) nothing happens.
    Q_INVOKABLE void iniciarLectura();

signals:
    void trabajandoChanged();
    // Only when the result differs from the one before.
    void resultadoChanged();

private:
    void terminar(ResultadoLectura resultado);

    std::shared_ptr<LectorNFC> m_lector;
    ResultadoLectura m_resultado;
    bool m_trabajando = false;
};

// The writer state of one set of programming controls.
class NFCTagWriter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo tienen los controles de etiqueta")
    Q_PROPERTY(bool trabajando READ trabajando NOTIFY trabajandoChanged)
    Q_PROPERTY(bool disponible READ disponible CONSTANT)
    Q_PROPERTY(int programaciones READ programaciones NOTIFY programacionesChanged)

public:
    explicit NFCTagWriter(std::shared_ptr<EscritorNFC> escritor, QObject *parent = nullptr);

    bool disponible() const { return m_escritor->disponible(); }
    bool trabajando() const { return m_trabajando; }
    int programaciones() const { return m_programaciones; }
    const ResultadoEscritura &resultado() const { return m_resultado; }

    void programar(const QUrl &enlace, bool bloquear);

signals:
    void trabajandoChanged();
    void resultadoChanged();
    void programacionesChanged();

private:
    std::shared_ptr<EscritorNFC> m_escritor;
    ResultadoEscritura m_resultado;
    bool m_trabajando = false;
    int m_programaciones = 0;
};

// The tag programming controls of one screen: the lock switch, the write
// button (or, without a writer, the notice), the result line, and the record
// on the server after each programmed tag when the unit is known.
class ControlesNFCViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo da Aplicacion.control")
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString vehiculoId READ vehiculoId WRITE setVehiculoId NOTIFY vehiculoIdChanged)
    Q_PROPERTY(bool bloquear READ bloquear WRITE setBloquear NOTIFY bloquearChanged)
    Q_PROPERTY(bool disponible READ disponible CONSTANT)
    Q_PROPERTY(bool trabajando READ trabajando NOTIFY trabajandoChanged)
    Q_PROPERTY(QString aviso READ aviso CONSTANT)
    // "exito", "error" or "" (no row).
    Q_PROPERTY(QString casoResultado READ casoResultado NOTIFY resultadoChanged)
    Q_PROPERTY(QString textoResultado READ textoResultado NOTIFY resultadoChanged)

public:
    ControlesNFCViewModel(std::shared_ptr<InventoryRepository> repositorio, std::shared_ptr<EscritorNFC> escritor,
                          QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QString vehiculoId() const { return m_vehiculoId; }
    void setVehiculoId(const QString &id);
    bool bloquear() const { return m_bloquear; }
    void setBloquear(bool valor);
    bool disponible() const { return m_nfc->disponible(); }
    bool trabajando() const { return m_nfc->trabajando(); }
    static QString aviso();
    QString casoResultado() const;
    QString textoResultado() const { return m_nfc->resultado().texto; }
    NFCTagWriter *nfc() const { return m_nfc; }

    Q_INVOKABLE void programar();

signals:
    void urlChanged();
    void vehiculoIdChanged();
    void bloquearChanged();
    void trabajandoChanged();
    void resultadoChanged();
    // After every programmed tag, recorded or not.
    void alProgramar();

private:
    QCoro::Task<void> registrarEtiqueta();

    std::shared_ptr<InventoryRepository> m_repositorio;
    NFCTagWriter *m_nfc;
    QString m_url;
    QString m_vehiculoId;
    bool m_bloquear = false;
};
