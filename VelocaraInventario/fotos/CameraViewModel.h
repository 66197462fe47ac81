#pragma once

// The camera screen's state: permission, the back lenses with their zoom
// factors (a multi-lens device's constituents measured against its
// wide-angle lens; otherwise the nominal factor of each kind), the active
// lens, the flash choice, one capture at a time, and the processing of every
// photo to an upright, landscape, 4:3 picture off the main thread. A capture
// always ends — with a picture or with nothing after a device failure or 15
// seconds without answer — so the shutter is never left disabled.

#include "CamaraBackend.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

struct LenteDisponible
{
    QString id;
    QString etiqueta; // "0,5×"-style label
    double factorZoom = 1.0;
    bool operator==(const LenteDisponible &o) const { return id == o.id; }
};

class CameraViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    // [{id, texto, etiqueta, factor}], ascending by factor.
    Q_PROPERTY(QVariantList lentes READ lentesQml NOTIFY lentesChanged)
    Q_PROPERTY(QString lenteActual READ lenteActual NOTIFY lenteActualChanged)
    Q_PROPERTY(bool autorizado READ autorizado NOTIFY autorizadoChanged)
    // Allowed, but the device has no camera: the screen offers files instead.
    Q_PROPERTY(bool sinCamara READ sinCamara NOTIFY sinCamaraChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // While chosen files are read: "Importando fotos… 3 de 16"; "" otherwise.
    Q_PROPERTY(QString importando READ importando NOTIFY importandoChanged)
    Q_PROPERTY(bool capturando READ capturando NOTIFY capturandoChanged)
    Q_PROPERTY(bool flashDisponible READ flashDisponible NOTIFY flashChanged)
    Q_PROPERTY(bool flashActivado READ flashActivado WRITE setFlashActivado NOTIFY flashChanged)
    // Photos delivered during this presentation, and their counter text.
    Q_PROPERTY(int cantidadTomadas READ cantidadTomadas NOTIFY cantidadTomadasChanged)
    Q_PROPERTY(QString textoContador READ textoContador NOTIFY cantidadTomadasChanged)

public:
    static constexpr int kEsperaCapturaMs = 15000;

    explicit CameraViewModel(std::unique_ptr<CamaraBackend> backend, QObject *parent = nullptr);
    ~CameraViewModel() override;

    const QList<LenteDisponible> &lentes() const { return m_lentes; }
    QVariantList lentesQml() const;
    QString lenteActual() const { return m_actual ? m_actual->id : QString(); }
    bool autorizado() const { return m_autorizado; }
    bool sinCamara() const { return m_sinCamara; }
    QString error() const { return m_error; }
    bool capturando() const { return m_capturando; }
    bool flashDisponible() const { return m_flashDisponible; }
    bool flashActivado() const { return m_flashActivado; }
    void setFlashActivado(bool valor);
    int cantidadTomadas() const { return m_tomadas; }
    QString textoContador() const;
    void setEsperaCaptura(int ms) { m_espera.setInterval(ms); }
    CamaraBackend *backend() const { return m_backend.get(); }

    QCoro::Task<void> iniciar();
    void descubrirLentes();
    void activar(const LenteDisponible &lente);

    Q_INVOKABLE void pedirInicio();
    Q_INVOKABLE void seleccionar(const QString &id);
    Q_INVOKABLE void alternarFlash();
    // Takes one photo; ends with `fotoLista` or with nothing. Ignored while one runs.
    Q_INVOKABLE void capturar();
    Q_INVOKABLE void detener();
    // Stops the camera and lets the object go (the screen closed), once the
    // photos already taken or read are out through `fotoLista` (to whoever
    // still takes them: the photo manager uploads them past the screen) and
    // to whoever they were for (`entregarA`); then `terminada`.
    Q_INVOKABLE void desechar();
    Q_INVOKABLE void ponerSalidaVideo(QObject *salida);
    // Whoever the photos are for, besides the screen's `fotoLista`: asked as
    // each photo is taken (the device gave it) and as files are chosen, it
    // answers what takes them once they are ready. That answer is called
    // exactly once — with nothing when nothing came — also when this camera
    // is gone by then; an empty answer takes nothing.
    using Entrega = std::function<void(const QList<QImage> &)>;
    void entregarA(std::function<Entrega()> destino) { m_destino = std::move(destino); }
    // Photos from files where there is no camera, read off the window's
    // thread: the first `maximo` images read go out one by one through
    // `fotoLista`, as taken photos do, once all are read; the files that
    // cannot be read are named in `error`.
    Q_INVOKABLE void usarArchivos(const QList<QUrl> &archivos, int maximo);
    QString importando() const { return m_importando; }

    // --- The arithmetic, on its own -----------------------------------------
    static double factorZoomNominal(DispositivoCamara::Tipo tipo);
    static QList<LenteDisponible> lentesDe(const QList<DispositivoCamara> &virtuales,
                                           const QList<DispositivoCamara> &fisicos);
    static QString formatoZoom(double x);
    static QString etiquetaLente(double x) { return formatoZoom(x) + QChar(0x00D7); }
    // Upright, turned a quarter clockwise when portrait, cropped to 4:3 in the middle.
    static QImage prepararFoto(const QImage &imagen);
    static QImage rotarAHorizontal(const QImage &imagen);
    static QImage recortar4x3(const QImage &imagen);

signals:
    void lentesChanged();
    void lenteActualChanged();
    void autorizadoChanged();
    void sinCamaraChanged();
    void errorChanged();
    void importandoChanged();
    void capturandoChanged();
    void flashChanged();
    void cantidadTomadasChanged();
    // A processed photo, before the counter counts it.
    void fotoLista(const QImage &imagen);
    // Let go (`desechar`) and every photo it was preparing or reading is
    // out: it goes now.
    void terminada();

private:
    void ponerError(const QString &texto);
    void ponerCapturando(bool valor);
    void alCapturar(const QImage &imagen);
    QCoro::Task<void> procesar(QImage imagen, quint64 captura);
    QCoro::Task<void> leerArchivos(QList<QUrl> archivos, int maximo);
    void entregada();
    void irse();
    Entrega destinoAhora() const { return m_destino ? m_destino() : Entrega(); }
    void ponerImportando(const QString &texto);

    std::unique_ptr<CamaraBackend> m_backend;
    QList<LenteDisponible> m_lentes;
    std::optional<LenteDisponible> m_actual;
    bool m_autorizado = false;
    bool m_sinCamara = false;
    QString m_error;
    QString m_importando;
    // Counts the readings of chosen files: only the latest one shows its progress.
    quint64 m_lecturas = 0;
    // Let go by the screen (`desechar`); the photos still being turned
    // upright or read, which it waits for.
    bool m_desechada = false;
    int m_entregando = 0;
    std::function<Entrega()> m_destino;
    bool m_capturando = false;
    bool m_flashDisponible = false;
    bool m_flashActivado = false;
    int m_tomadas = 0;
    quint64 m_captura = 0;
    bool m_esperando = false;
    QTimer m_espera;
};
