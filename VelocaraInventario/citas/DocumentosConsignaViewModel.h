#pragma once

// The documents an owner must bring to consign a car: read, edited
// (add, delete, move) and saved back to the server as a whole. A save runs
// to its end when the screen is left; a refusal the screen cannot show is
// the window's notice (`EnviosEnCamino`), which opens the screen again with
// the list as it was sent (`retomar`).

#include "CitasRepository.h"
#include "EnviosEnCamino.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class DocumentosConsignaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QStringList documentos READ documentos NOTIFY documentosChanged)
    Q_PROPERTY(QString nuevo READ nuevo WRITE setNuevo NOTIFY nuevoChanged)
    Q_PROPERTY(bool puedeAgregar READ puedeAgregar NOTIFY nuevoChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY estadoChanged)
    Q_PROPERTY(bool hayCambios READ hayCambios NOTIFY estadoChanged)
    // Documents added, removed or moved and neither saved nor on their way.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    // What of the list is not saved, in the words of the question before
    // leaving (`QueSePierde`): documents added, documents removed, the order.
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY estadoChanged)
    Q_PROPERTY(bool mostrarGuardado READ mostrarGuardado NOTIFY estadoChanged)
    Q_PROPERTY(QString nota READ nota NOTIFY estadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY estadoChanged)

public:
    explicit DocumentosConsignaViewModel(std::shared_ptr<CitasRepository> repository, QObject *parent = nullptr);

    QStringList documentos() const { return m_documentos; }
    QString nuevo() const { return m_nuevo; }
    void setNuevo(const QString &v);
    bool puedeAgregar() const;
    bool cargando() const { return m_cargando; }
    bool guardando() const { return m_guardando; }
    // The list differs from the one the server last sent (moved and moved back is none).
    bool hayCambios() const { return m_documentos != m_leidos; }
    bool cambiosSinGuardar() const;
    QStringList queSinGuardar() const;
    bool puedeGuardar() const { return hayCambios() && !m_guardando; }
    bool mostrarGuardado() const { return m_guardado && !hayCambios(); }
    QString nota() const;
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }

    QCoro::Task<void> cargar();
    QCoro::Task<void> guardar();

    Q_INVOKABLE void pedirCarga() { cargar(); }
    Q_INVOKABLE void guardarLista() { guardar(); }
    // Moves the add field's text to the end of the list (a blank text or one
    // already listed, ignoring case, is not added).
    Q_INVOKABLE void agregar();
    Q_INVOKABLE void quitar(int indice);
    Q_INVOKABLE void mover(int desde, int hasta);
    // Opened again after a refused save: shows `documentos` (unsaved) and
    // `falla` instead of reading the list; `leidos`, the list the server
    // held when it was sent, is what it is compared with.
    Q_INVOKABLE void retomar(const QStringList &documentos, const QString &falla, const QStringList &leidos = {});
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }

signals:
    void cambiosSinGuardarChanged();
    void documentosChanged();
    void nuevoChanged();
    void estadoChanged();

private:
    void aplicar(const DocumentosConsigna &d);
    QCoro::Task<bool> recibir(std::function<QCoro::Task<DocumentosConsigna>()> pedir, QString siFalla);

    const std::shared_ptr<CitasRepository> m_repository;
    QStringList m_documentos;
    QStringList m_leidos; // as the server last sent them
    QString m_nuevo;
    bool m_porDefecto = false;
    bool m_cargando = false;
    bool m_guardando = false;
    bool m_guardado = false;
    std::optional<QString> m_error;
    // The list as the save on its way sends it.
    std::optional<QStringList> m_enCamino;
    QPointer<EnviosEnCamino> m_envios;
};
