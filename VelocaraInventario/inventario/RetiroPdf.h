#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class QQmlComponent;
class QQuickItem;

// Qt 6.4 reads the pages of a shown PDF on the engine's image-reader thread
// straight from the document object of the view, and a document deleted while
// the reader is on a page of it takes the program down; a preview closed at
// the wrong moment did. The views therefore take their document from here: it
// lives apart from the view and, once the view is gone, it is deleted only
// after a tiny image, asked of the same reader thread, has come back, which is
// after whatever page the reader was working on. The view's page images go
// later than the view itself, and the reader serves its newest request first:
// the tiny image is asked for only once a document has waited a moment, by
// which time those images have withdrawn what they had queued.
class RetiroPdf : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RetiroPdf(QQmlEngine *motor, QObject *parent = nullptr);
    ~RetiroPdf() override;
    static RetiroPdf *create(QQmlEngine *motor, QJSEngine *);

    // A new, empty PdfDocument for `vista`, kept until the reader is done
    // with it after `vista` is destroyed.
    Q_INVOKABLE QObject *documentoPara(QObject *vista);

    // Documents whose view is gone and which are not yet deleted.
    int retenidos() const { return int(m_enEspera.size() + m_siguientes.size()); }

private slots:
    void alTerminarSenal();

private:
    void retener(QObject *documento);
    void pedirSenal();

    QPointer<QQmlEngine> m_motor;
    QQmlComponent *m_componente = nullptr; // PdfDocument {}
    QQuickItem *m_senal = nullptr;         // a hidden, asynchronous Image
    int m_pedidas = 0;
    bool m_pidiendo = false;
    QList<QPointer<QObject>> m_enEspera;   // waiting for the request in flight
    struct Retenido
    {
        QPointer<QObject> documento;
        qint64 desdeMs = 0; // when its view went (m_reloj)
    };
    QList<Retenido> m_siguientes;          // handed over after it was made
    QElapsedTimer m_reloj;
};
