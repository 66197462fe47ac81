#include "PreparacionInterfaz.h"

#include "Accesibilidad.h"
#include "TeclasVentana.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {
// The texts of Qt Quick's own dialogs (the file dialog shown where the desktop
// offers none, the message dialog) that Qt's Spanish catalogues leave out.
class TextosDialogosQt : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        struct Fila {
            const char *contexto;
            const char *texto;
            const char *espanol;
        };
        static constexpr Fila filas[] = {
            {"FileDialog", "File name", "Nombre del archivo"},
            {"FileDialog", "Filter", "Tipo de archivo"},
            {"MessageDialog", "Show Details...", "Mostrar detalles…"},
            {"MessageDialog", "Hide Details...", "Ocultar detalles…"},
        };
        for (const Fila &f : filas)
            if (qstrcmp(contexto, f.contexto) == 0 && qstrcmp(texto, f.texto) == 0)
                return QString::fromUtf8(f.espanol);
        return {};
    }
};

} // namespace

void cargarTraduccionesDeQt(QCoreApplication &app)
{
    static bool traducido = false;
    if (traducido)
        return;
    traducido = true;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *base : {"qtbase", "qtdeclarative", "qtmultimedia"}) {
        auto *traduccion = new QTranslator(&app);
        if (traduccion->load(QLocale(QLocale::Spanish, QLocale::Mexico), QString::fromLatin1(base),
                             QStringLiteral("_"), carpeta))
            QCoreApplication::installTranslator(traduccion);
        else
            delete traduccion;
    }
    QCoreApplication::installTranslator(new TextosDialogosQt(&app));
}

void prepararInterfaz(QCoreApplication &app, Traducciones traducciones)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    if (traducciones == Traducciones::Ahora)
        cargarTraduccionesDeQt(app);
    // The desktop's theme first; Adwaita (installed with the program) for
    // whatever it lacks or when the desktop names none (no desktop session,
    // offscreen), then the program's own icons.
    QStringList carpetas = QIcon::themeSearchPaths();
    for (const QString &datos : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (!carpetas.contains(datos + QStringLiteral("/icons")))
            carpetas << datos + QStringLiteral("/icons");
    QIcon::setThemeSearchPaths(carpetas);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    const QString propios = QStringLiteral(":/velocara/iconos");
    if (!QIcon::fallbackSearchPaths().contains(propios))
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << propios);
    if (qobject_cast<QGuiApplication *>(&app)) {
        TeclasVentana::instalar();
        instalarAccesibilidad();
    }
}

void ponerIconoDelPrograma()
{
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/velocara/iconos/mx.velocara.inventario.svg")));
}

QRect geometriaQueCabe(QRect deseada, bool conPosicion, QSize minimo, QRect libre, QMargins marco)
{
    const QRect interior = libre.marginsRemoved(marco);
    const QSize tamano = deseada.size().boundedTo(interior.size()).expandedTo(minimo);
    QPoint arriba = conPosicion ? deseada.topLeft()
                                : interior.topLeft() + QPoint((interior.width() - tamano.width()) / 2,
                                                              (interior.height() - tamano.height()) / 2);
    // Inside the free area, the top left corner first: the title bar stays reachable.
    arriba.setX(std::max(interior.left(), std::min(arriba.x(), interior.right() + 1 - tamano.width())));
    arriba.setY(std::max(interior.top(), std::min(arriba.y(), interior.bottom() + 1 - tamano.height())));
    return QRect(arriba, tamano);
}

namespace {
// The frame is kept as four plain numbers (left, top, right, bottom): a
// QMargins value would be stored under its type's name, which a later start
// cannot read before that type is known. Anything else stored there (that
// older form included) reads as no frame.
QVariant marcoParaGuardar(const QMargins &marco)
{
    return QVariantList{marco.left(), marco.top(), marco.right(), marco.bottom()};
}

QMargins marcoGuardadoEn(const QVariant &valor)
{
    if (valor.typeId() != QMetaType::QStringList && valor.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList lados = valor.toList();
    if (lados.size() != 4)
        return {};
    int n[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = lados.at(i).toInt(&ok);
        if (!ok || n[i] < 0 || n[i] > 1000)
            return {};
    }
    return QMargins(n[0], n[1], n[2], n[3]);
}
} // namespace

void recordarGeometria(QQuickWindow *ventana, const QString &clave)
{
    if (!ventana)
        return;
    // Kept as the window's own area (`geometry()`, what `setGeometry` takes):
    // the same source both ways, so the window manager's frame never shifts
    // it. Beside it, the frame it had then and whether it was maximized.
    QSettings ajustes;
    const QRect guardada = ajustes.value(clave).toRect();
    const QMargins marcoGuardado = marcoGuardadoEn(ajustes.value(clave + QStringLiteral("Marco")));
    const bool maximizada = ajustes.value(clave + QStringLiteral("Maximizada")).toBool();
    // A position off every screen (a monitor unplugged since) keeps the size only.
    const QScreen *pantalla = nullptr;
    if (guardada.isValid())
        for (const QScreen *p : QGuiApplication::screens())
            if (!pantalla && p->availableGeometry().intersects(guardada))
                pantalla = p;
    const bool conPosicion = pantalla != nullptr;
    if (!pantalla)
        pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (pantalla) {
        // Room for the window manager's title bar and borders: the frame the
        // window had when it was left, else a usual one.
        const QMargins marco = marcoGuardado.isNull() ? QMargins(8, 40, 8, 8) : marcoGuardado;
        const QRect deseada = guardada.isValid() ? guardada : QRect(QPoint(), ventana->size());
        const QRect cabe = geometriaQueCabe(deseada, conPosicion, ventana->minimumSize(),
                                            pantalla->availableGeometry(), marco);
        ventana->setGeometry(cabe);
    }
    // The area of the window while it is neither maximized nor full screen,
    // and its frame: what it comes back to.
    auto normal = std::make_shared<QRect>(ventana->geometry());
    auto marcoNormal = std::make_shared<QMargins>(marcoGuardado);
    if (maximizada)
        ventana->setWindowStates(Qt::WindowMaximized);
    // The desktop may leave the keyboard with the program that started this
    // one: the window asks for it, and its screen hands it to its first field.
    ventana->requestActivate();

    const auto anotar = [ventana, normal, marcoNormal] {
        if (ventana->isVisible() && ventana->windowStates() == Qt::WindowNoState) {
            *normal = ventana->geometry();
            if (!ventana->frameMargins().isNull())
                *marcoNormal = ventana->frameMargins();
        }
    };
    for (const auto senal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        QObject::connect(ventana, senal, ventana, anotar);
    QObject::connect(ventana, &QWindow::windowStateChanged, ventana, anotar);
    const auto guardar = [ventana, clave, normal, marcoNormal] {
        QSettings ajustes;
        ajustes.setValue(clave, *normal);
        ajustes.setValue(clave + QStringLiteral("Marco"), marcoParaGuardar(*marcoNormal));
        ajustes.setValue(clave + QStringLiteral("Maximizada"), bool(ventana->windowStates() & Qt::WindowMaximized));
    };
    QObject::connect(ventana, &QWindow::visibleChanged, ventana, [guardar](bool visible) {
        if (!visible)
            guardar();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, ventana, guardar);
}
