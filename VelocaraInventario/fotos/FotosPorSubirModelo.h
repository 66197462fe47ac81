#pragma once

// Pictures chosen for a vehicle that are not uploaded yet, held in memory in
// the order they will go up (the first is the principal photo): reorder by
// arrows, keyboard or drag, put one first, remove one. Every picture has its
// own key, so two pictures with equal content are still told apart. Talks
// to no server and stores nothing; the owner reads `imagenes()` back.
// While chosen files are read the pictures are not complete yet: the model
// counts as holding input not saved (`cambiosSinGuardar`, naming the photos
// being imported), so the form that holds it asks before it is left and
// waits for the reading before it saves (`leyendo`). A model destroyed
// meanwhile abandons its readings.

#include <QAbstractListModel>
#include <QCoroTask>
#include <QImage>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "CameraViewModel.h"
#include "LecturaAcotada.h"

class FotosPorSubirModelo : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cantidadChanged)
    // Every picture's key, in order: what a form compares to tell whether
    // the pictures or their order changed (a picture moved, or one removed
    // and another added, keeps the count but not the keys).
    Q_PROPERTY(QVariantList claves READ claves NOTIFY cambiado)
    // Key of the picture being dragged; -1 when none.
    Q_PROPERTY(int arrastrada READ arrastrada NOTIFY arrastradaChanged)
    // Which chosen files could not be read, after the last choice; empty when all could.
    Q_PROPERTY(QString avisoArchivos READ avisoArchivos NOTIFY avisoArchivosChanged)
    // While chosen files are read: "Importando fotos… 3 de 16"; "" otherwise.
    Q_PROPERTY(QString importando READ importando NOTIFY importandoChanged)
    // Chosen files are being read: what they give is not in the list yet.
    Q_PROPERTY(bool leyendo READ leyendo NOTIFY importandoChanged)
    Q_PROPERTY(bool cambiosSinGuardar READ leyendo NOTIFY importandoChanged)
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY importandoChanged)

public:
    enum Rol { ImagenRol = Qt::UserRole + 1, ClaveRol, IndiceRol };

    explicit FotosPorSubirModelo(QObject *parent = nullptr);
    ~FotosPorSubirModelo() override;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    int cantidad() const { return int(m_filas.size()); }
    int arrastrada() const { return m_arrastrada; }
    QString avisoArchivos() const { return m_avisoArchivos; }
    QVariantList claves() const;
    QString importando() const { return m_importando; }
    bool leyendo() const { return m_leyendo > 0; }
    QStringList queSinGuardar() const;
    QList<QImage> lista() const;
    void poner(const QList<QImage> &imagenes);

    Q_INVOKABLE void ponerImagenes(const QVariantList &imagenes);
    Q_INVOKABLE QVariantList imagenes() const;
    Q_INVOKABLE void agregar(const QImage &imagen);
    // Reads the chosen files off the window's thread (at most the first 16;
    // unreadable ones skipped and named in `avisoArchivos`) and appends them
    // in that order once all are read.
    Q_INVOKABLE void agregarDeArchivos(const QList<QUrl> &archivos);
    // The photos of this camera screen are appended as they are taken; one
    // still being prepared once the camera closed comes all the same and
    // counts as being read; this model gone meanwhile, it goes to no other.
    Q_INVOKABLE void recibirDe(CameraViewModel *camara);
    Q_INVOKABLE int posicion(int clave) const;
    Q_INVOKABLE void mover(int clave, int desplazamiento);
    Q_INVOKABLE void ponerPrimera(int clave);
    Q_INVOKABLE void quitar(int clave);
    Q_INVOKABLE void empezarArrastre(int clave);
    Q_INVOKABLE void arrastrarSobre(int clave);
    Q_INVOKABLE void soltar();

signals:
    void cantidadChanged();
    void arrastradaChanged();
    void avisoArchivosChanged();
    void importandoChanged();
    // The order or the pictures changed.
    void cambiado();

private:
    struct Fila
    {
        QImage imagen;
        int clave = 0;
    };
    void moverFila(int desde, int hasta);
    QCoro::Task<void> leerArchivos(QList<QUrl> archivos);
    void ponerImportando(const QString &texto);

    QList<Fila> m_filas;
    int m_siguiente = 1;
    int m_arrastrada = -1;
    QString m_avisoArchivos;
    QString m_importando;
    // Counts the readings of chosen files: only the latest one shows its progress.
    quint64 m_lecturas = 0;
    // Readings not ended yet.
    int m_leyendo = 0;
    lectura::Abandono m_abandono;
};

// Draws an in-memory picture filling its frame (cropped to it), with rounded corners.
#include <QQuickPaintedItem>

class ImagenEnMemoria : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QImage value.
    Q_PROPERTY(QVariant imagen READ imagenVariante WRITE setImagenVariante NOTIFY imagenChanged)
    Q_PROPERTY(qreal radio READ radio WRITE setRadio NOTIFY radioChanged)

public:
    explicit ImagenEnMemoria(QQuickItem *parent = nullptr);
    QImage imagen() const { return m_imagen; }
    void setImagen(const QImage &imagen);
    QVariant imagenVariante() const { return QVariant::fromValue(m_imagen); }
    void setImagenVariante(const QVariant &imagen) { setImagen(imagen.value<QImage>()); }
    qreal radio() const { return m_radio; }
    void setRadio(qreal radio);
    void paint(QPainter *painter) override;

signals:
    void imagenChanged();
    void radioChanged();

private:
    QImage m_imagen;
    qreal m_radio = 0;
};
