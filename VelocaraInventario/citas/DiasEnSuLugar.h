#pragma once

// Appointments by day ([{clave, titulo, filas}]) as a screen lays them out:
// a Repeater of days, each with a Repeater of its rows, both updated in
// place. `dias` holds a row per day, {id (the day's key), titulo, filas (that
// day's rows, a ListaEnSuLugar of its own)}; a day that stays keeps its rows'
// model, so a reload changes only the days and rows that differ.

#include "ListaEnSuLugar.h"

#include <QHash>
#include <QVariantList>

class DiasEnSuLugar
{
public:
    // The models are children of `dueno`.
    explicit DiasEnSuLugar(QObject *dueno);

    ListaEnSuLugar *dias() const { return m_dias; }
    void poner(const QVariantList &secciones);

private:
    QObject *const m_dueno;
    ListaEnSuLugar *const m_dias;
    // Each day's rows, by the day's key.
    QHash<QString, ListaEnSuLugar *> m_filasDelDia;
};
