#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "LecturaAcotada.h"

#include <functional>

namespace Varteko {

// Every photo added on the order screens is kept as a JPEG of at most
// `ladoMaximo` pixels on its longer side (never enlarged) at `calidad` (0–100).
// Empty when the encoding fails.
QByteArray normalizarFoto(const QImage &imagen, double ladoMaximo = 1600, int calidad = 60);
// A picture file read and normalised: the JPEG, or why there is none.
struct FotoLeida
{
    enum class Falla { ninguna, noEsImagen, demasiadoGrande, noEsArchivo };
    QByteArray jpeg;
    Falla falla = Falla::ninguna;
};
// Reads a picture file with its EXIF orientation applied and normalises it.
// The file is read as `lectura::leer` reads it: a device, a socket or a
// folder is `noEsArchivo` and never read, a file past its cap, or one with
// no memory to read it, `demasiadoGrande`. A large photo is decoded straight
// at the size it is kept at, never at its full size first; a picture that
// still cannot be decoded within the image reader's memory limit is
// `demasiadoGrande`, a file that is no readable picture `noEsImagen`.
// Nothing a file holds makes it throw.
FotoLeida leerFoto(const QString &ruta, double ladoMaximo = 1600, int calidad = 60,
                   const lectura::Abandono &abandono = {});
// The same, as the JPEG alone (empty on any failure).
QByteArray leerFotoNormalizada(const QString &ruta, double ladoMaximo = 1600, int calidad = 60);

// The photos of one category on a form: the JPEG bytes in display order, each
// with the stored photo it came from (0 for one added on this form). Files
// picked in the file dialog are read and normalised off the GUI thread, at
// most `kMaximoPorVez` at a time, on the program's photo threads
// (`lectura::hilosFotos()`), and added in the order they were picked; a
// file that is no picture is skipped and named in `aviso`. A list destroyed
// meanwhile abandons its readings (nothing waits on them). With the hooks
// set, adding and deleting go to the store through them instead (the order
// detail).
class ListaFotos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da el formulario.")
    Q_PROPERTY(QVariantList fotos READ fotosQml NOTIFY cambiada)
    Q_PROPERTY(int cantidad READ cantidad NOTIFY cambiada)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)

public:
    static constexpr int kMaximoPorVez = 10;

    struct Elemento
    {
        QByteArray datos;
        qint64 fotoId = 0;
    };

    explicit ListaFotos(QObject *parent = nullptr) : QObject(parent) {}
    ~ListaFotos() override;

    const QList<Elemento> &elementos() const { return m_elementos; }
    QList<QByteArray> datos() const;
    int cantidad() const { return int(m_elementos.size()); }
    bool cargando() const { return m_pendientes > 0; }
    QString aviso() const { return m_aviso; }
    QVariantList fotosQml() const;

    // What the form holds now (a load): a batch still being read was chosen
    // for what it held before: its reading is given up and it is dropped.
    void poner(QList<Elemento> elementos);
    void agregar(const QByteArray &jpeg);

    Q_INVOKABLE void agregarArchivos(const QList<QUrl> &archivos);
    Q_INVOKABLE void borrar(int indice);

    // Set by a screen that stores each change at once; true when it was stored.
    std::function<bool(const QByteArray &)> alAgregar;
    std::function<bool(qint64 fotoId)> alBorrar;

signals:
    void cambiada();
    void cargandoChanged();
    void avisoChanged();
    // A batch of picked files has been added (tests wait on it).
    void agregadas();

private:
    void setAviso(const QString &a);

    QList<Elemento> m_elementos;
    int m_pendientes = 0;
    // Goes up with each `poner`: a batch started before belongs to no list.
    quint64 m_generacion = 0;
    lectura::Abandono m_abandono;
    QString m_aviso;
};

// An image drawn from encoded bytes (a stored photo or signature): fitted
// whole, or filling and cropped to the item. `valida` is false when the bytes
// are no image.
class ImagenBytes : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray datos READ datos WRITE setDatos NOTIFY datosChanged)
    Q_PROPERTY(bool recortar READ recortar WRITE setRecortar NOTIFY recortarChanged)
    Q_PROPERTY(bool valida READ valida NOTIFY datosChanged)
    Q_PROPERTY(qreal proporcion READ proporcion NOTIFY datosChanged)

public:
    explicit ImagenBytes(QQuickItem *parent = nullptr);

    QByteArray datos() const { return m_datos; }
    void setDatos(const QByteArray &d);
    bool recortar() const { return m_recortar; }
    void setRecortar(bool r);
    bool valida() const { return !m_imagen.isNull(); }
    // Width over height, 0 without an image.
    qreal proporcion() const;

    void paint(QPainter *pintor) override;

signals:
    void datosChanged();
    void recortarChanged();

private:
    QByteArray m_datos;
    QImage m_imagen;
    bool m_recortar = false;
};

} // namespace Varteko
