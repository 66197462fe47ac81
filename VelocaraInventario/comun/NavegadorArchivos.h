#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// What the photo chooser shows and does: one folder's entries (its folders
// first, then the files the chosen name filter lets through, each group in
// the locale's order of names), the rows chosen in it, the folder moves
// (into a folder, up, to the home folder, to Pictures) and the file-name
// field, where a typed folder is gone to and one or several names, quoted
// ("a.jpg" "b.jpg"), absolute or relative to the folder shown, are chosen.
// The folder is read on a worker thread: a huge folder keeps the window
// responsive, and leaving it before it is read stops the reading.
// `aceptado` says that the files in `elegidos` were chosen.
class NavegadorArchivos : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The folder shown, an absolute path.
    Q_PROPERTY(QString carpeta READ carpeta NOTIFY carpetaChanged)
    Q_PROPERTY(bool puedeSubir READ puedeSubir NOTIFY carpetaChanged)
    // Whether the user's Pictures folder is there to go to.
    Q_PROPERTY(bool hayImagenes READ hayImagenes NOTIFY carpetaChanged)
    // The name filters as a file dialog takes them ("Imágenes (*.jpg *.png)",
    // "Todos los archivos (*)") and the one in use; none lets every file through.
    Q_PROPERTY(QStringList filtros READ filtros WRITE setFiltros NOTIFY filtrosChanged)
    Q_PROPERTY(int filtro READ filtro WRITE setFiltro NOTIFY filtroChanged)
    // The file-name field: the chosen rows' names, or what the user typed.
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY nombreChanged)
    Q_PROPERTY(bool puedeAceptar READ puedeAceptar NOTIFY nombreChanged)
    // The row the keyboard is on (-1: none).
    Q_PROPERTY(int actual READ actual NOTIFY actualChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    // Why the last step could not be done, in words for the user.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The files chosen, absolute local files, once `aceptado` is emitted.
    Q_PROPERTY(QList<QUrl> elegidos READ elegidos NOTIFY elegidosChanged)

public:
    enum Rol { NombreRol = Qt::UserRole + 1, RutaRol, EsCarpetaRol, ElegidaRol, IconoRol };

    // One entry of a folder as read.
    struct Entrada
    {
        QString nombre;
        bool esCarpeta = false;
        bool esImagen = false;
        bool elegida = false;
    };
    // A folder as read on the worker thread.
    struct Listado;

    explicit NavegadorArchivos(QObject *parent = nullptr);
    ~NavegadorArchivos() override;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString carpeta() const { return m_carpeta; }
    bool puedeSubir() const;
    bool hayImagenes() const;
    QStringList filtros() const { return m_filtros; }
    void setFiltros(const QStringList &filtros);
    int filtro() const { return m_filtro; }
    void setFiltro(int filtro);
    QString nombre() const { return m_nombre; }
    void setNombre(const QString &nombre);
    bool puedeAceptar() const { return !m_nombre.trimmed().isEmpty(); }
    int actual() const { return m_actual; }
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error; }
    QList<QUrl> elegidos() const { return m_elegidos; }

    // A new choice: nothing chosen, the field empty, and the folder shown is
    // `inicial` when it is a folder, else Pictures, else the home folder.
    Q_INVOKABLE void empezar(const QUrl &inicial);
    // Into the folder of row `fila`.
    Q_INVOKABLE void entrar(int fila);
    Q_INVOKABLE void subir();
    Q_INVOKABLE void irAInicio();
    Q_INVOKABLE void irAImagenes();
    // A click on row `fila` with these keyboard modifiers (Qt::KeyboardModifiers):
    // alone it chooses the row only, with Ctrl it adds or removes the row,
    // with Shift it chooses the rows from the last one clicked to it.
    Q_INVOKABLE void clic(int fila, int modificadores);
    // Opens a folder's row, or chooses a file's row alone and accepts it.
    Q_INVOKABLE void dobleClic(int fila);
    // A key pressed on the list (Qt::Key, Qt::KeyboardModifiers); false when
    // the list leaves it to others. Up, Down, Home and End move (with Shift
    // they extend the choice, with Ctrl they move only), Space adds or removes
    // the row, Ctrl+A chooses every file, Enter accepts the files chosen or
    // opens the folder, Backspace and Alt+Up go to the parent folder.
    Q_INVOKABLE bool tecla(int tecla, int modificadores);
    // What the accept button and Enter in the field do with the field's
    // text: a folder is gone to; files are chosen (`aceptado`); a name that
    // is not there is reported in `error`.
    Q_INVOKABLE void aceptar();

signals:
    void carpetaChanged();
    void filtrosChanged();
    void filtroChanged();
    void nombreChanged();
    void actualChanged();
    void cargandoChanged();
    void errorChanged();
    void elegidosChanged();
    void aceptado();

private:
    void irA(const QString &carpeta, const QString &marcar = {});
    void leido(const Listado &listado);
    void filtrar();
    void ponerActual(int fila);
    void ponerError(const QString &error);
    void soloFila(int fila);
    void elegirRango(int desde, int hasta, bool sumar);
    void seleccionCambiada();
    void mover(int fila, int modificadores);
    void terminar(const QStringList &rutas);
    QString rutaDe(const QString &escrito) const;
    QStringList archivosElegidos() const;

    QString m_carpeta;
    QStringList m_filtros;
    int m_filtro = 0;
    QString m_nombre;
    // The field's text as the chosen rows last wrote it.
    QString m_nombreDeSeleccion;
    int m_actual = -1;
    int m_ancla = -1;
    bool m_cargando = false;
    QString m_error;
    QList<QUrl> m_elegidos;
    // Every entry of the folder, and those the filter lets through (the rows).
    QList<Entrada> m_todas;
    QList<Entrada> m_filas;
    // The row to put the keyboard on once the folder is read (the folder
    // just left, after going up).
    QString m_marcarAlLeer;
    // Raised to stop the reading under way (another folder was asked for).
    std::shared_ptr<std::atomic_bool> m_dejarDeLeer;
    // Counts the folders asked for: a reading that ends after another was
    // asked for is dropped.
    quint64 m_pedido = 0;
};
