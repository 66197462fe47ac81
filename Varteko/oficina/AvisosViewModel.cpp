/*
 * Feeds the notices screen from a CentroAvisos: a flat row model of pending items and a short list
 * of reminders with relative times. When the pending items change, every row is rebuilt and then
 * cambiado is emitted; when the reminders change, or the one-second timer ticks, only the reminder
 * texts are computed again. Each row carries its item's position in the centre's list, and that
 * number is what abrir() hands back to the centre.
 */
#include "AvisosViewModel.h"

namespace Varteko {

void FilasAvisos::poner(QList<Fila> filas)
{
    // The swap has to sit between begin and end: views drop their indexes and read the row count
    // again once the reset ends.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

int FilasAvisos::rowCount(const QModelIndex &padre) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant FilasAvisos::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const Fila &f = m_filas.at(indice.row());
    switch (rol) {
    case IndiceRol:
        return f.indice;
    case TituloRol:
        return f.titulo;
    case DetalleRol:
        return f.detalle;
    case IconoRol:
        return f.icono;
    case UrgenteRol:
        return f.urgente;
    case GrupoRol:
        return f.grupo;
    case PrimeroDelGrupoRol:
        // Comparing with the row above is enough because leerPendientes() keeps each category's
        // rows together: groups A, A, B give true, false, true.
        return indice.row() == 0 || m_filas.at(indice.row() - 1).grupo != f.grupo;
    }
    return {};
}

QHash<int, QByteArray> FilasAvisos::roleNames() const
{
    return {{IndiceRol, "indice"}, {TituloRol, "titulo"},   {DetalleRol, "detalle"},
            {IconoRol, "icono"},   {UrgenteRol, "urgente"}, {GrupoRol, "grupo"},
            {PrimeroDelGrupoRol, "primeroDelGrupo"}};
}

// ---------------------------------------------------------------------------

AvisosViewModel::AvisosViewModel(QObject *parent) : QObject(parent), m_filas(new FilasAvisos(this))
{
    // Every second: the texts only change on a minute (or hour, day) boundary,
    // and only a changed text is announced.
    m_reloj.setInterval(1000);
    connect(&m_reloj, &QTimer::timeout, this, &AvisosViewModel::leerProximos);
}

void AvisosViewModel::setCentro(CentroAvisos *c)
{
    if (c == m_centro)
        return;
    if (m_centro)
        disconnect(m_centro, nullptr, this, nullptr);
    m_centro = c;
    if (c) {
        // The rows are replaced before the signal, so a listener that reads grupos() finds the new
        // ones.
        connect(c, &CentroAvisos::pendientesChanged, this, [this] {
            leerPendientes();
            emit cambiado();
        });
        connect(c, &CentroAvisos::proximosChanged, this, &AvisosViewModel::leerProximos);
    }
    leerPendientes();
    leerProximos();
    emit cambiado();
}

void AvisosViewModel::leerPendientes()
{
    QList<FilasAvisos::Fila> filas;
    if (m_centro) {
        const QList<Pendiente> todos = m_centro->pendientes();
        filas.reserve(todos.size());
        // One pass over the whole list per category and urgency, so i stays the centre's position.
        // With items 0 (B, normal), 1 (A, normal), 2 (A, urgent) and categories A, B, the rows
        // carry 2, 1, 0.
        for (const CategoriaAviso cat : todasLasCategorias()) {
            const QString grupo = tituloCategoria(cat);
            // Urgent first, each part in the centre's order.
            for (const bool urgente : {true, false})
                for (qsizetype i = 0; i < todos.size(); ++i) {
                    const Pendiente &p = todos.at(i);
                    if (p.categoria == cat && p.urgente == urgente)
                        filas.append({int(i), p.titulo, p.detalle, iconoTema(p.icono), grupo, p.urgente});
                }
        }
    }
    m_filas->poner(std::move(filas));
}

QVariantList AvisosViewModel::grupos() const
{
    QVariantList r;
    QVariantList filas;
    QString grupo;
    // Runs at each change of title and once after the loop, as nothing follows the last group to
    // close it. The emptiness test makes the first call, before any row is gathered, add nothing.
    const auto cerrar = [&] {
        if (!filas.isEmpty())
            r.append(QVariantMap{{QStringLiteral("titulo"), grupo}, {QStringLiteral("filas"), filas}});
        filas.clear();
    };
    for (const FilasAvisos::Fila &f : m_filas->filas()) {
        if (f.grupo != grupo) {
            cerrar();
            grupo = f.grupo;
        }
        filas.append(QVariantMap{{QStringLiteral("indice"), f.indice},
                                 {QStringLiteral("titulo"), f.titulo},
                                 {QStringLiteral("detalle"), f.detalle},
                                 {QStringLiteral("icono"), f.icono},
                                 {QStringLiteral("urgente"), f.urgente}});
    }
    cerrar();
    return r;
}

QString AvisosViewModel::textoRelativo(const QDateTime &momento, const QDateTime &ahora)
{
    // Negative for a moment already past, which therefore also reads "ahora". The divisions below
    // truncate: 3599 s gives "en 59 minutos", 7199 s "en 1 hora" and 20 days "en 2 semanas".
    const qint64 s = ahora.secsTo(momento);
    const auto plural = [](qint64 n, const char *uno, const char *varios) {
        return QStringLiteral("en %1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : varios));
    };
    if (s < 60)
        return QStringLiteral("ahora");
    if (s < 3600)
        return plural(s / 60, "minuto", "minutos");
    if (s < 86400)
        return plural(s / 3600, "hora", "horas");
    const qint64 dias = s / 86400;
    if (dias == 1)
        return QStringLiteral("mañana");
    if (dias == 2)
        return QStringLiteral("pasado mañana");
    if (dias < 14)
        return plural(dias, "día", "días");
    return plural(dias / 7, "semana", "semanas");
}

void AvisosViewModel::leerProximos()
{
    QVariantList r;
    if (m_centro) {
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        const auto lista = m_centro->proximos();
        for (qsizetype i = 0; i < lista.size() && i < 10; ++i)
            r.append(QVariantMap{{QStringLiteral("titulo"), lista.at(i).titulo},
                                 {QStringLiteral("cuando"), textoRelativo(lista.at(i).fecha, ahora)}});
    }
    // No reminders, no ticking. A running timer is left alone because start() would begin its
    // interval anew.
    if (r.isEmpty())
        m_reloj.stop();
    else if (!m_reloj.isActive())
        m_reloj.start();
    if (r == m_proximos)
        return;
    m_proximos = r;
    emit proximosChanged();
}

void AvisosViewModel::abrir(int indice)
{
    if (m_centro)
        m_centro->abrir(indice);
}

} // namespace Varteko
