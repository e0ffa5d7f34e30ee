#pragma once

#include <QHash>

#include <cstddef>
#include <mutex>

namespace molvan::imaging {

// A handful of answers worked out from images, shared by every thread that asks. A key names the pixels
// an answer was made for (QImage::cacheKey(), with whatever else the answer depends on): a changed image
// gets a new key, so a stale answer is never found. Once `capacity` answers are kept they are forgotten
// all together; the work is done outside the lock, so two threads may both work out a new answer.
//
//   static RecentAnswers<qint64, bool> known;
//   const bool dark = known.get(picture.cacheKey(), [&] { return isDarkSlowly(picture); });
template<typename Key, typename Value, std::size_t capacity = 32>
class RecentAnswers final {
public:
    template<typename Make>
    Value get(const Key& key, Make&& make)
    {
        {
            std::lock_guard lock(m_mutex);
            if (const auto it = m_known.constFind(key); it != m_known.constEnd())
                return *it;
        }
        Value value = make();
        std::lock_guard lock(m_mutex);
        if (std::size_t(m_known.size()) >= capacity)
            m_known.clear();
        m_known.insert(key, value);
        return value;
    }

private:
    std::mutex m_mutex;
    QHash<Key, Value> m_known;
};

} // namespace molvan::imaging
