/*
 * Runs one multi-file chooser at a time for QML. open() builds a parentless QFileDialog, wires its
 * signals and returns at once; the choice comes back later through accepted() or rejected().
 * open() and close() look at m_dialogo to know whether a chooser exists, and since the dialog
 * deletes itself on closing, that guarded pointer goes null without being reset.
 */
#include "SelectorFotos.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>

SelectorFotos::SelectorFotos(QObject *parent) : QObject(parent) {}

SelectorFotos::~SelectorFotos()
{
    // No widget owns the dialog, so one still open has to go here; deleting a null pointer does
    // nothing.
    delete m_dialogo;
}

void SelectorFotos::open()
{
    if (m_dialogo) {
        m_dialogo->raise();
        m_dialogo->activateWindow();
        return;
    }
    // Without a folder of its own it starts where photos usually are.
    QString carpeta = m_carpeta.toLocalFile();
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    auto *dialogo = new QFileDialog(nullptr, m_titulo, carpeta);
    dialogo->setObjectName(QStringLiteral("selectorFotos"));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setFileMode(QFileDialog::ExistingFiles);
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    if (!m_filtros.isEmpty())
        dialogo->setNameFilters(m_filtros);
    // Qt's own texts are in English: the dialog speaks the program's language.
    dialogo->setLabelText(QFileDialog::Accept, m_aceptar);
    dialogo->setLabelText(QFileDialog::Reject, m_rechazar);
    dialogo->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialogo->setLabelText(QFileDialog::FileName, QStringLiteral("Nombre de archivo:"));
    dialogo->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de archivo:"));
    dialogo->setWindowModality(Qt::ApplicationModal);
    // Over the window it was opened from.
    QWindow *sobre = m_ventana ? m_ventana.data() : QGuiApplication::focusWindow();
    // Creates the native window early: until then windowHandle() may be null, with nothing to set
    // the transient parent on.
    dialogo->winId();
    if (sobre && dialogo->windowHandle())
        dialogo->windowHandle()->setTransientParent(sobre);
    connect(dialogo, &QFileDialog::filesSelected, this, [this](const QStringList &archivos) {
        // Filled before accepted() goes out, since its handlers read selectedFiles; a cancelled
        // chooser leaves the earlier list in place.
        m_elegidas.clear();
        for (const QString &a : archivos)
            m_elegidas << QUrl::fromLocalFile(a);
        emit accepted();
    });
    connect(dialogo, &QFileDialog::rejected, this, &SelectorFotos::rejected);
    // Tied to deletion, not to finished: visible() tests m_dialogo, which is already null when
    // destroyed is emitted.
    connect(dialogo, &QObject::destroyed, this, &SelectorFotos::visibleChanged);
    // The keyboard goes back to the window the chooser was opened over.
    QPointer<QWindow> volver(sobre);
    connect(dialogo, &QDialog::finished, this, [volver] {
        if (volver)
            volver->requestActivate();
    });
    m_dialogo = dialogo;
    dialogo->open();
    emit visibleChanged();
}

void SelectorFotos::close()
{
    if (m_dialogo)
        m_dialogo->reject();
}
