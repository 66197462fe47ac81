#pragma once

// Every thread of a pool kept busy until the test lets them go: work handed
// to that pool meanwhile waits in its queue, so a test holds, say, a photo
// being prepared for as long as it needs, and no wait depends on speed.

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

class HilosRetenidos
{
public:
    explicit HilosRetenidos(QThreadPool *pool) : m_pool(pool), m_cuantos(pool->maxThreadCount())
    {
        for (int i = 0; i < m_cuantos; ++i)
            m_pool->start([s = m_sueltos] { s->acquire(); });
    }
    ~HilosRetenidos() { soltar(); }
    HilosRetenidos(const HilosRetenidos &) = delete;
    HilosRetenidos &operator=(const HilosRetenidos &) = delete;

    // Lets every held thread go on (once).
    void soltar()
    {
        if (m_cuantos > 0)
            m_sueltos->release(m_cuantos);
        m_cuantos = 0;
    }

private:
    QThreadPool *m_pool;
    int m_cuantos;
    std::shared_ptr<QSemaphore> m_sueltos = std::make_shared<QSemaphore>(0);
};
