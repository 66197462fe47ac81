#include "AvisosViewModel.h"

namespace Varteko {

void AvisosViewModel::setCentro(CentroAvisos *c)
{
    if (c == m_centro)
        return;
    if (m_centro)
        disconnect(m_centro, nullptr, this, nullptr);
    m_centro = c;
    if (c) {
        connect(c, &CentroAvisos::pendientesChanged, this, &AvisosViewModel::cambiado);
        connect(c, &CentroAvisos::proximosChanged, this, &AvisosViewModel::cambiado);
    }
    emit cambiado();
}

QVariantList AvisosViewModel::grupos() const
{
    QVariantList r;
    if (!m_centro)
        return r;
    const QList<Pendiente> todos = m_centro->pendientes();
    // The centre's own rows carry the theme icon of each item.
    const QVariantList filasCentro = m_centro->property("pendientes").toList();
    for (const CategoriaAviso cat : todasLasCategorias()) {
        QVariantList urgentes, normales;
        for (qsizetype i = 0; i < todos.size(); ++i) {
            const Pendiente &p = todos.at(i);
            if (p.categoria != cat)
                continue;
            const QString icono = i < filasCentro.size() ? filasCentro.at(i).toMap().value(QStringLiteral("icono")).toString()
                                                         : QString();
            const QVariantMap fila{{QStringLiteral("indice"), int(i)},
                                   {QStringLiteral("titulo"), p.titulo},
                                   {QStringLiteral("detalle"), p.detalle},
                                   {QStringLiteral("icono"), icono},
                                   {QStringLiteral("urgente"), p.urgente}};
            (p.urgente ? urgentes : normales).append(fila);
        }
        if (urgentes.isEmpty() && normales.isEmpty())
            continue;
        r.append(QVariantMap{{QStringLiteral("titulo"), tituloCategoria(cat)},
                             {QStringLiteral("filas"), urgentes + normales}});
    }
    return r;
}

QString AvisosViewModel::textoRelativo(const QDateTime &momento, const QDateTime &ahora)
{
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

QVariantList AvisosViewModel::proximos() const
{
    QVariantList r;
    if (!m_centro)
        return r;
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const auto lista = m_centro->proximos();
    for (qsizetype i = 0; i < lista.size() && i < 10; ++i)
        r.append(QVariantMap{{QStringLiteral("titulo"), lista.at(i).titulo},
                             {QStringLiteral("cuando"), textoRelativo(lista.at(i).fecha, ahora)}});
    return r;
}

void AvisosViewModel::abrir(int indice)
{
    if (m_centro)
        m_centro->abrir(indice);
}

} // namespace Varteko
