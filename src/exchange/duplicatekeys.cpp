// SPDX-License-Identifier: GPL-3.0-or-later
// A key given twice in one JSON object: Qt's parser keeps the last silently, so that a file could
// say "female" to one reader and "male" to another. The scan runs on a document Qt has parsed
// already: its syntax is known to be right.
#include "exchange/jsonreading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

namespace zal::exchange::json {

namespace {

// The end of the string starting at `start` (its opening quote): the index after its closing
// quote.
qsizetype stringEnd(const QByteArray &json, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < json.size() && json.at(i) != '"')
        i += json.at(i) == '\\' ? 2 : 1;
    return i + 1;
}

// A key as the parser reads it: escapes decoded ("\u0061" is "a").
QString keyText(const QByteArray &token)
{
    if (!token.contains('\\'))
        return QString::fromUtf8(token.mid(1, token.size() - 2));
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

struct Level {
    bool object = false;
    bool expectingKey = false;
    QSet<QString> keys;
};

} // namespace

std::optional<DuplicateKey> firstDuplicateKey(const QByteArray &json)
{
    std::vector<Level> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        switch (json.at(i)) {
        case '{':
            levels.push_back({ true, true, {} });
            break;
        case '[':
            levels.push_back({ false, false, {} });
            break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().expectingKey = true;
            break;
        case '"': {
            const qsizetype end = stringEnd(json, i);
            if (!levels.empty() && levels.back().expectingKey) {
                levels.back().expectingKey = false;
                const QString key = keyText(json.mid(i, end - i));
                if (levels.back().keys.contains(key))
                    return DuplicateKey { key, i };
                levels.back().keys.insert(key);
            }
            i = end - 1;
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace zal::exchange::json
