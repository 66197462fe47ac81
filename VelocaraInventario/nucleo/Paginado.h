/*
 * Pairs the JSON keys of a paged reply with the members that hold them, so the codec can map a
 * page of any record type.
 */
#pragma once

#include "Codec.h"

// A page of records and its position; pages are counted from 1.
struct Paginacion
{
    int page = 0;
    int pageSize = 0;
    int total = 0;
    int totalPages = 0;

    // With totalPages 3, page 2 gives true and page 3 false; the zero defaults give false.
    bool hayMas() const { return page < totalPages; }

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("page", &Paginacion::page), codec::campo("pageSize", &Paginacion::pageSize),
                          codec::campo("total", &Paginacion::total),
                          codec::campo("totalPages", &Paginacion::totalPages)};
    }
};

template <class T>
struct Paginado
{
    QList<T> data;
    Paginacion pagination;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("data", &Paginado::data), codec::campo("pagination", &Paginado::pagination)};
    }
};
