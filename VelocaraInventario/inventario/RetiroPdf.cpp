#include "RetiroPdf.h"

#include <QImage>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QTimer>

namespace {
const QString kProveedor = QStringLiteral("velocara-retiro-pdf");
// How long after its view went a document waits before the reader is asked.
constexpr int kEsperaRetiro = 1000;

// A transparent pixel, made on the reader thread.
class ProveedorSenal : public QQuickImageProvider
{
public:
    ProveedorSenal() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &, QSize *tamano, const QSize &) override
    {
        QImage punto(1, 1, QImage::Format_ARGB32);
        punto.fill(Qt::transparent);
        if (tamano)
            *tamano = punto.size();
        return punto;
    }
};

QQmlComponent *componenteDe(QQmlEngine *motor, const QByteArray &qml, QObject *dueno)
{
    auto *c = new QQmlComponent(motor, dueno);
    c->setData(qml, QUrl(QStringLiteral("qrc:/velocara/retiro-pdf.qml")));
    if (!c->isReady())
        qWarning("RetiroPdf: %s", qPrintable(c->errorString()));
    return c;
}
} // namespace

RetiroPdf::RetiroPdf(QQmlEngine *motor, QObject *parent) : QObject(parent), m_motor(motor)
{
    m_reloj.start();
}

RetiroPdf *RetiroPdf::create(QQmlEngine *motor, QJSEngine *)
{
    return new RetiroPdf(motor);
}

RetiroPdf::~RetiroPdf()
{
    // The engine deletes its singletons before it stops its image reader,
    // which may still be on a page of a document held here: what is still
    // held is left to the end of the process instead of deleted under it.
    for (QObject *hijo : children()) {
        if (hijo != m_componente)
            hijo->setParent(nullptr);
    }
    delete m_senal;
}

QObject *RetiroPdf::documentoPara(QObject *vista)
{
    if (!vista || !m_motor)
        return nullptr;
    if (!m_componente)
        m_componente = componenteDe(m_motor, "import QtQuick.Pdf\nPdfDocument {}", this);
    QObject *documento = m_componente->create();
    if (!documento)
        return nullptr;
    documento->setParent(this);
    QJSEngine::setObjectOwnership(documento, QJSEngine::CppOwnership);
    QPointer<QObject> guardado(documento);
    connect(vista, &QObject::destroyed, this, [this, guardado] {
        if (guardado)
            retener(guardado);
    });
    return documento;
}

void RetiroPdf::retener(QObject *documento)
{
    m_siguientes.append({documento, m_reloj.elapsed()});
    // The request is made once the view is wholly gone: its page images,
    // deleted later than the view itself, have then withdrawn what they had
    // queued. The reader serves its newest request first, so a page request
    // still queued when the signal is asked for would be read after it.
    QTimer::singleShot(kEsperaRetiro, this, &RetiroPdf::pedirSenal);
}

void RetiroPdf::pedirSenal()
{
    if (m_pidiendo || m_siguientes.isEmpty())
        return;
    // Only documents that have waited their moment; the others get theirs.
    const qint64 ahora = m_reloj.elapsed();
    QList<QPointer<QObject>> listos;
    for (qsizetype i = 0; i < m_siguientes.size();) {
        if (ahora - m_siguientes.at(i).desdeMs >= kEsperaRetiro) {
            listos.append(m_siguientes.takeAt(i).documento);
        } else {
            ++i;
        }
    }
    // Each document asks again itself once its moment is up (`retener`).
    if (listos.isEmpty())
        return;
    if (!m_senal && m_motor) {
        if (!m_motor->imageProvider(kProveedor))
            m_motor->addImageProvider(kProveedor, new ProveedorSenal);
        QQmlComponent *c = componenteDe(m_motor, "import QtQuick\nImage { asynchronous: true; cache: false; visible: false }", this);
        m_senal = qobject_cast<QQuickItem *>(c->create());
        delete c;
        if (m_senal) {
            QJSEngine::setObjectOwnership(m_senal, QJSEngine::CppOwnership);
            const QMetaProperty estado = m_senal->metaObject()->property(m_senal->metaObject()->indexOfProperty("status"));
            connect(m_senal, estado.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("alTerminarSenal()")));
        }
    }
    m_enEspera = std::move(listos);
    if (!m_senal) {
        // No reader to wait for.
        alTerminarSenal();
        return;
    }
    m_pidiendo = true;
    m_senal->setProperty("source", QUrl(QStringLiteral("image://%1/%2").arg(kProveedor).arg(++m_pedidas)));
}

void RetiroPdf::alTerminarSenal()
{
    // Image.Ready or Image.Error: the reader has answered.
    if (m_pidiendo) {
        const int estado = m_senal->property("status").toInt();
        if (estado != 1 && estado != 3)
            return;
    }
    qDeleteAll(m_enEspera);
    m_enEspera.clear();
    m_pidiendo = false;
    if (!m_siguientes.isEmpty())
        pedirSenal();
}
