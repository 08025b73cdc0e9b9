// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/handback.h"

#include "report/sharedfolder.h"
#include "toolkit/messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace zal::report {

namespace {

// Beyond this number the folder is taken to be unusable rather than searched for ever.
constexpr int kLastNumber = 9999;
// No run file of ZAL's is larger (a few lines of names); no claim holds anything.
constexpr qint64 kLongestRunFile = 64 * 1024;
constexpr qint64 kLongestClaim = 64;
// No file ZAL hands back is larger; a run file that says otherwise is not ZAL's.
constexpr qint64 kLongestRecordFile = 256 * 1024 * 1024;
// The places tried for one name's claim when others hold files ZAL did not leave there.
constexpr int kClaimPlaces = 16;
constexpr int kTokenLength = 32;

// The names of a run, all made from its token, drawn at random so that nobody can foresee them:
// ".zal-<token>.run", held while the run lives, and its temporary files ".zal-<token>-<n>.tmp".
// The run file holds, while names are being given, a first line kRunHeader, then one line per
// file: the name it takes, its temporary file, the temporary name that keeps the file it
// replaces (empty when it replaces none), its size and its SHA-256, separated by tabs: plain
// names of the same folder only.
const QString kPrefix = QStringLiteral(".zal-");
const QString kRunSuffix = QStringLiteral(".run");
const QString kTemporarySuffix = QStringLiteral(".tmp");
// A pair across folders is decided by ".zal-<token>.commit" in the first folder: made once every
// file is whole in its temporary file, before the first file takes its name. A run file of
// another folder names that first folder ("\tfirst\t<path>\t<identity>"), the first folder's
// names the others ("\tother\t…"): the path only to look there, never to act.
const QString kCommitSuffix = QStringLiteral(".commit");
const QByteArray kRunHeader = QByteArrayLiteral("zal-run 2\n");
// A name being claimed, whatever its letter case: ".zal-name-<hash of the folded name>.claim"
// (or "-<k>.claim" when another file has that name), held by the run that claims it while it
// lives. Held exclusively, it makes two runs that claim "D4711" and "d4711" at once on a
// case-sensitive folder take one name and the next number.
const QString kNamePrefix = QStringLiteral(".zal-name-");
const QString kClaimSuffix = QStringLiteral(".claim");

enum class NameKind { RunFile, Temporary, Claim, Commit, Foreign };

struct ParsedName {
    NameKind kind = NameKind::Foreign;
    QString token;
};

bool isHex(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

bool isToken(QStringView text)
{
    return text.size() == kTokenLength && isHex(text);
}

bool isNumber(QStringView text)
{
    return !text.isEmpty() && text.size() <= 6
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })
        && text.front() != u'0';
}

// What a ".zal-" name of the folder is by its shape alone.
ParsedName parseName(const QString &name)
{
    if (name.startsWith(kNamePrefix) && name.endsWith(kClaimSuffix)) {
        const QStringView middle = QStringView(name).mid(
            kNamePrefix.size(), name.size() - kNamePrefix.size() - kClaimSuffix.size());
        const QStringView hash = middle.left(kTokenLength);
        const QStringView place = middle.mid(kTokenLength);
        const bool ok = isToken(hash)
            && (place.isEmpty() || (place.startsWith(u'-') && isNumber(place.mid(1))));
        return { ok ? NameKind::Claim : NameKind::Foreign, {} };
    }
    if (!name.startsWith(kPrefix))
        return {};
    const QStringView rest = QStringView(name).mid(kPrefix.size());
    const QStringView token = rest.left(kTokenLength);
    if (!isToken(token))
        return {};
    const QStringView after = rest.mid(kTokenLength);
    if (after == kRunSuffix)
        return { NameKind::RunFile, token.toString() };
    if (after == kCommitSuffix)
        return { NameKind::Commit, token.toString() };
    if (after.startsWith(u'-') && after.endsWith(kTemporarySuffix)
        && isNumber(after.mid(1, after.size() - 1 - kTemporarySuffix.size())))
        return { NameKind::Temporary, token.toString() };
    return {};
}

QString runFileName(const QString &token)
{
    return kPrefix + token + kRunSuffix;
}

QString commitName(const QString &token)
{
    return kPrefix + token + kCommitSuffix;
}

QString temporaryName(const QString &token, int number)
{
    return kPrefix + token + u'-' + QString::number(number) + kTemporarySuffix;
}

QString claimName(const QString &folded, int place)
{
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(folded.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    return kNamePrefix + hash + (place == 0 ? QString() : u'-' + QString::number(place))
        + kClaimSuffix;
}

QString newToken()
{
    QString token;
    for (int half = 0; half < 2; ++half)
        token += QStringLiteral("%1").arg(
            QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return token;
}

// A name the folder holds directly: no separator, no parent, no stream of Windows.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0)) && !name.contains(u':');
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One file of a run: the name it takes in the folder, its temporary file, the temporary name
// that keeps the file it replaces, and what it holds.
struct Intent {
    QString name;
    QString temporary;
    QString kept;
    qint64 size = 0;
    QByteArray hash;
};

// Another folder of the same run: its path, and the identity it had (a path may later reach
// another folder).
struct OtherFolder {
    QString path;
    QString identity;
};

// What a run file says: the files to name in its folder, and the other folders of a pair.
struct RunRecord {
    std::vector<Intent> intents;
    std::optional<OtherFolder> first; // set in every folder of a pair but the first
    std::vector<OtherFolder> others; // set in the first folder of a pair
};

QByteArray textOf(const RunRecord &record)
{
    if (record.intents.empty())
        return {};
    QByteArray text = kRunHeader;
    const auto folderLine = [](const char *role, const OtherFolder &folder) {
        return QByteArray("\t") + role + '\t' + folder.path.toUtf8() + '\t'
            + folder.identity.toUtf8() + '\n';
    };
    if (record.first)
        text += folderLine("first", *record.first);
    for (const OtherFolder &other : record.others)
        text += folderLine("other", other);
    for (const Intent &intent : record.intents)
        text += (intent.name + u'\t' + intent.temporary + u'\t' + intent.kept + u'\t'
                    + QString::number(intent.size) + u'\t')
                    .toUtf8()
            + intent.hash + '\n';
    return text;
}

bool isFolderLine(const QStringList &fields)
{
    static const QRegularExpression identity(QStringLiteral("^[0-9]+(:[0-9]+){1,2}$"));
    return fields.size() == 4 && fields[0].isEmpty() && QDir::isAbsolutePath(fields[2])
        && std::none_of(fields[2].begin(), fields[2].end(), [](QChar c) { return c < u' '; })
        && identity.match(fields[3]).hasMatch();
}

// What a run file says, read as a run of `token` wrote it; none when anything in it is not: a
// path where a name belongs, a name outside the run's own, a size or a hash of another shape.
std::optional<RunRecord> recordOf(const QByteArray &text, const QString &token)
{
    RunRecord record;
    if (text.isEmpty())
        return record;
    if (!text.startsWith(kRunHeader) || !text.endsWith('\n'))
        return std::nullopt;
    const auto ownTemporary = [&token](const QString &name) {
        const ParsedName parsed = parseName(name);
        return parsed.kind == NameKind::Temporary && parsed.token == token;
    };
    const QList<QByteArray> rows = text.mid(kRunHeader.size()).chopped(1).split('\n');
    for (const QByteArray &row : rows) {
        const QStringList fields = QString::fromUtf8(row).split(u'\t');
        if (isFolderLine(fields) && fields[1] == u"first" && !record.first) {
            record.first = OtherFolder { fields[2], fields[3] };
            continue;
        }
        if (isFolderLine(fields) && fields[1] == u"other") {
            record.others.push_back({ fields[2], fields[3] });
            continue;
        }
        if (fields.size() != 5)
            return std::nullopt;
        Intent intent { fields[0], fields[1], fields[2], fields[3].toLongLong(),
            fields[4].toLatin1() };
        const bool ok = isPlainName(intent.name) && !intent.name.startsWith(kPrefix)
            && ownTemporary(intent.temporary)
            && (intent.kept.isEmpty() || ownTemporary(intent.kept)) && intent.size > 0
            && intent.size <= kLongestRecordFile && intent.hash.size() == 64
            && isHex(QString::fromLatin1(intent.hash));
        if (!ok)
            return std::nullopt;
        record.intents.push_back(intent);
    }
    if (record.first && !record.others.empty())
        return std::nullopt;
    return record;
}

QString shownName(const SharedFolder &folder, const QString &name)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(folder.filePath(name))
        + QStringLiteral(" »");
}

QString whatItIs(const Entry &entry, qint64 bound)
{
    switch (entry.kind) {
    case EntryKind::Link:
        return QStringLiteral("un lien");
    case EntryKind::Directory:
        return QStringLiteral("un dossier");
    case EntryKind::Pipe:
        return QStringLiteral("un tube nommé");
    case EntryKind::Device:
        return QStringLiteral("un périphérique");
    case EntryKind::Missing:
    case EntryKind::Other:
        return QStringLiteral("un fichier spécial");
    case EntryKind::Regular:
        break;
    }
    if (!entry.readable)
        return QStringLiteral("un fichier d'un autre utilisateur, illisible");
    if (entry.manyNames)
        return QStringLiteral("un fichier qui a un autre nom ailleurs");
    if (bound > 0 && entry.size > bound)
        return QStringLiteral("un fichier trop grand");
    return QStringLiteral("un fichier dont le contenu n'est pas de ZAL");
}

// What a run says of a file it left alone under one of ZAL's names.
QString leftAlone(const SharedFolder &folder, const QString &name, const QString &what)
{
    return QStringLiteral("%1 n'a pas été laissé par ZAL (%2) : ZAL n'y touche pas.")
        .arg(shownName(folder, name), what);
}

void note(QStringList *remarks, const QString &remark)
{
    if (!remarks->contains(remark))
        remarks->append(remark);
}

// However many files a folder holds under ZAL's names, a few lines say so: the others counted.
QStringList fewOf(const QStringList &remarks)
{
    constexpr qsizetype kMostRemarks = 5;
    if (remarks.size() <= kMostRemarks)
        return remarks;
    return remarks.first(kMostRemarks - 1)
        << QStringLiteral("%1 autres fichiers sous les noms de ZAL sont laissés tels quels.")
               .arg(remarks.size() - kMostRemarks + 1);
}

// A test build dies at the step named by ZAL_DIE_AT_HANDBACK_STEP (1, 2…), as a killed process
// would: no destructor runs, nothing is cleaned.
void reached(int step)
{
#ifdef ZAL_KILL_HOOKS
    if (qEnvironmentVariableIntValue("ZAL_DIE_AT_HANDBACK_STEP") == step)
        std::_Exit(137);
#else
    Q_UNUSED(step);
#endif
}

// Whether the file named `intent.name` is the one the dead run gave that name: its temporary
// file linked there (the same file), the empty placeholder it had made there, or, once its
// temporary file is gone (moved there), the very bytes it wrote. Only the first proves itself
// whoever ran it; the others are taken as proof for a run of the same user only.
enum class Made { ByRun, NotByRun, Unproved };

Made madeByRun(const SharedFolder &folder, const Intent &intent, bool runIsMine)
{
    const Entry at = folder.look(intent.name, 0);
    if (at.kind != EntryKind::Regular)
        return Made::NotByRun;
    const Entry temporary = folder.look(intent.temporary, 0);
    if (temporary.kind == EntryKind::Regular) {
        if (folder.sameFile(intent.name, intent.temporary))
            return Made::ByRun;
        if (at.size != 0 || at.manyNames)
            return Made::NotByRun;
        return runIsMine && at.mine ? Made::ByRun : Made::Unproved;
    }
    if (!runIsMine || !at.mine)
        return Made::Unproved;
    const Entry whole = folder.look(intent.name, intent.size + 1);
    return whole.size == intent.size && whole.bytes.size() == intent.size
            && sha256(whole.bytes) == intent.hash
        ? Made::ByRun
        : Made::NotByRun;
}

// A regular file under one of the run's own temporary names, removed; anything else there named.
void removeTemporary(const SharedFolder &folder, const QString &name, QStringList *remarks)
{
    const Entry entry = folder.look(name, 0);
    if (entry.kind == EntryKind::Missing)
        return;
    if (entry.kind != EntryKind::Regular || !folder.remove(name))
        note(remarks, leftAlone(folder, name, whatItIs(entry, 0)));
}

// What a dead run left in the middle of its names is finished or undone: when each of its files
// has its name and holds what it wrote, the record is whole and stays; otherwise the names it
// had given are taken back, and a file it had replaced gets its name again. False when part of
// it cannot be proved the run's (another user's run): then nothing of it is touched.
bool settle(const SharedFolder &folder, const std::vector<Intent> &intents, bool runIsMine)
{
    std::vector<Made> made;
    for (const Intent &intent : intents)
        made.push_back(madeByRun(folder, intent, runIsMine));
    const bool whole
        = std::all_of(made.begin(), made.end(), [](Made m) { return m == Made::ByRun; });
    // A file replaced gets its name back only from a run of the same user: the file that keeps
    // it could otherwise be anybody's.
    std::vector<Entry> kept;
    for (size_t i = 0; i < intents.size(); ++i) {
        kept.push_back(intents[i].kept.isEmpty() ? Entry() : folder.look(intents[i].kept, 0));
        const bool restorable = kept[i].kind == EntryKind::Regular && kept[i].mine && runIsMine;
        if (!whole && made[i] == Made::ByRun && kept[i].kind != EntryKind::Missing && !restorable)
            made[i] = Made::Unproved;
    }
    if (std::find(made.begin(), made.end(), Made::Unproved) != made.end())
        return false;
    for (size_t i = 0; i < intents.size() && !whole; ++i) {
        SystemError error = 0;
        if (made[i] != Made::ByRun)
            continue;
        if (kept[i].kind == EntryKind::Regular)
            folder.replace(intents[i].kept, intents[i].name, &error);
        else
            folder.remove(intents[i].name);
    }
    return true;
}

// Whether the pair a dead run of `token` was writing had been decided whole (the mark in its
// first folder), or not; Unknown when its first folder cannot be reached as it was.
enum class Decision { Undecided, Whole, Unknown };

Decision decisionOf(const SharedFolder &folder, const RunRecord &record, const QString &token)
{
    const auto marked = [&token](const SharedFolder &first) {
        return first.look(commitName(token), 0).kind == EntryKind::Regular ? Decision::Whole
                                                                           : Decision::Undecided;
    };
    if (!record.first)
        return record.others.empty() ? Decision::Undecided : marked(folder);
    const SharedFolder first(record.first->path);
    if (!first.isOpen() || first.identity() != record.first->identity)
        return Decision::Unknown;
    return marked(first);
}

// A pair decided whole: each file still in its temporary file takes its name, over the file it
// replaces (proved so: the same file as the one the run kept) or the empty placeholder of the
// run; false when another file has the name meanwhile.
bool rollForward(const SharedFolder &folder, const std::vector<Intent> &intents)
{
    for (const Intent &intent : intents) {
        const Entry temporary = folder.look(intent.temporary, 0);
        if (temporary.kind == EntryKind::Missing || folder.sameFile(intent.name, intent.temporary))
            continue;
        if (temporary.kind != EntryKind::Regular)
            return false;
        const Entry at = folder.look(intent.name, 0);
        SystemError error = 0;
        bool moved = false;
        if (at.kind == EntryKind::Missing) {
            if (folder.placeWithoutReplacing(intent.temporary, intent.name, &moved, &error)
                != SharedFolder::Placed::Named)
                return false;
            continue;
        }
        const bool replaceable = at.kind == EntryKind::Regular
            && ((!intent.kept.isEmpty() && folder.sameFile(intent.name, intent.kept))
                || (at.size == 0 && !at.manyNames && at.mine));
        if (!replaceable || !folder.replace(intent.temporary, intent.name, &error))
            return false;
    }
    return true;
}

// Whether another folder of a pair decided whole has yet to learn it (its run file there still
// lists files, or the folder cannot be reached as it was): the mark stays until then.
bool othersPending(const std::vector<OtherFolder> &others, const QString &token)
{
    return std::any_of(others.begin(), others.end(), [&token](const OtherFolder &other) {
        const SharedFolder folder(other.path);
        if (!folder.isOpen() || folder.identity() != other.identity)
            return true;
        const Entry run = folder.look(runFileName(token), 0);
        return run.kind != EntryKind::Missing && (run.kind != EntryKind::Regular || run.size > 0);
    });
}

// Settles the run file `name` of a dead run: true when the run is over and settled (its
// temporary files may go), false when it lives, or is left alone.
bool finishRunFile(const SharedFolder &folder, const QString &name, const QString &token,
    QStringList *remarks, bool *alive)
{
    Entry entry;
    const SharedFolder::Handle handle = folder.takeUnheld(name, kLongestRunFile, &entry);
    if (handle == SharedFolder::kNoHandle) {
        *alive = entry.held;
        if (!entry.held && entry.kind != EntryKind::Missing)
            note(remarks, leftAlone(folder, name, whatItIs(entry, kLongestRunFile)));
        return entry.kind == EntryKind::Missing;
    }
    const std::optional<RunRecord> record = recordOf(entry.bytes, token);
    const Decision decision = record ? decisionOf(folder, *record, token) : Decision::Unknown;
    if (!record) {
        note(remarks, leftAlone(folder, name, whatItIs(entry, kLongestRunFile)));
    } else if (decision == Decision::Unknown) {
        note(remarks,
            QStringLiteral("%1 : un passage de ZAL interrompu écrivait aussi dans « %2 », qui "
                           "n'est plus le même dossier ou ne peut pas être lu : ZAL n'y touche "
                           "pas.")
                .arg(shownName(folder, name), QDir::toNativeSeparators(record->first->path)));
    } else if (decision == Decision::Whole ? !rollForward(folder, record->intents)
                                           : !settle(folder, record->intents, entry.mine)) {
        note(remarks,
            QStringLiteral("%1 : un passage de ZAL interrompu a laissé des fichiers que ZAL ne "
                           "peut pas prouver siens (d'un autre utilisateur, ou changés depuis) : "
                           "ZAL n'y touche pas.")
                .arg(shownName(folder, name)));
    } else {
        for (const Intent &intent : record->intents) {
            if (!intent.kept.isEmpty())
                removeTemporary(folder, intent.kept, remarks);
            removeTemporary(folder, intent.temporary, remarks);
        }
        if (decision == Decision::Whole && othersPending(record->others, token)) {
            folder.closeHeld(handle);
            return false;
        }
        if (folder.look(commitName(token), 0).kind == EntryKind::Regular)
            folder.remove(commitName(token));
        folder.release(handle, name);
        return true;
    }
    folder.closeHeld(handle);
    return false;
}

// Every run into a folder does this first, with the names it listed once: dead runs settled,
// their temporary files and stale claims removed, anything else under ZAL's names named.
QStringList settleFolder(const SharedFolder &folder, const QStringList &names,
    const QString &ownToken, const QString &scratch)
{
    QStringList remarks;
    QSet<QString> unfinished { ownToken };
    for (const QString &name : names) {
        const ParsedName parsed = parseName(name);
        if (parsed.kind != NameKind::RunFile || parsed.token == ownToken)
            continue;
        bool alive = false;
        if (!finishRunFile(folder, name, parsed.token, &remarks, &alive))
            unfinished.insert(parsed.token);
    }
    for (const QString &name : names) {
        if (!name.startsWith(kPrefix))
            continue;
        const ParsedName parsed = parseName(name);
        if (parsed.kind == NameKind::Temporary) {
            // A run makes and holds its run file before its first temporary file: a temporary
            // file of a token with no run file held is a dead run's (looked at again, since the
            // listing may predate a run that has just begun).
            if (!unfinished.contains(parsed.token)
                && !folder.look(runFileName(parsed.token), 0).held && !folder.look(name, 0).held)
                removeTemporary(folder, name, &remarks);
        } else if (parsed.kind == NameKind::Claim) {
            const Entry entry = folder.look(name, kLongestClaim);
            if (!entry.held && entry.kind != EntryKind::Missing
                && !folder.removeIfUnheld(name, kLongestClaim, scratch)
                && !folder.look(name, 0).held && folder.look(name, 0).kind != EntryKind::Missing)
                note(&remarks, leftAlone(folder, name, whatItIs(entry, kLongestClaim)));
        } else if (parsed.kind == NameKind::Commit) {
            // The mark of a pair outlives its run file only when a run died as it removed both.
            const Entry entry = folder.look(name, 0);
            if (entry.kind != EntryKind::Missing && !unfinished.contains(parsed.token)
                && folder.look(runFileName(parsed.token), 0).kind == EntryKind::Missing
                && (entry.kind != EntryKind::Regular || entry.size != 0 || !folder.remove(name)))
                note(&remarks, leftAlone(folder, name, whatItIs(entry, 0)));
        } else if (parsed.kind == NameKind::Foreign) {
            note(&remarks, leftAlone(folder, name, whatItIs(folder.look(name, 0), 0)));
        }
    }
    return remarks;
}

} // namespace

QStringList finishDeadRuns(const QString &folderPath)
{
    const SharedFolder folder(folderPath);
    if (!folder.isOpen())
        return {};
    const QString token = newToken();
    return fewOf(settleFolder(folder, folder.names({ kPrefix }), token, temporaryName(token, 1)));
}

namespace {

enum class Claim { Named, Taken, Failed };

// One run into one or more folders: its run file in each, its temporary files, its claim.
class Run {
public:
    ~Run()
    {
        letGo();
        for (size_t i = m_folders.size(); i-- > 0;) {
            RunFolder &folder = m_folders[i];
            for (const QString &name : std::as_const(folder.written))
                folder.folder->remove(name);
            if (folder.handle != SharedFolder::kNoHandle)
                folder.folder->release(folder.handle, runFileName(m_token));
        }
    }

    // Starts the run in `folder`, after what dead runs left there is settled; the index of the
    // folder, or -1.
    int enter(const QString &path, SystemError *error, const QString &stem = {})
    {
        const QString absolute = QDir(path).absolutePath();
        for (size_t i = 0; i < m_folders.size(); ++i)
            if (m_folders[i].folder->path() == absolute)
                return int(i);
        auto folder = std::make_unique<SharedFolder>(absolute);
        if (!folder->isOpen()) {
            *error = folder->error();
            return -1;
        }
        // The same folder reached by another path (a link to it) is the same folder.
        for (size_t i = 0; i < m_folders.size(); ++i)
            if (!folder->identity().isEmpty()
                && m_folders[i].folder->identity() == folder->identity())
                return int(i);
        // ZAL's own names, and those the record may take (none when its files are named).
        const QStringList prefixes
            = stem.isEmpty() ? QStringList { kPrefix } : QStringList { kPrefix, stem };
        const QStringList names = folder->names(prefixes);
        m_remarks += settleFolder(*folder, names, m_token, nextTemporary());
        // A run that settles the folder at the same moment may remove the scratch name of a run
        // file being made: it is then made again.
        SharedFolder::Handle handle = SharedFolder::kNoHandle;
        for (int attempt = 0; attempt < 10 && handle == SharedFolder::kNoHandle; ++attempt)
            handle = folder->createHeld(
                runFileName(m_token), nextTemporary(), Hold::UntilRemoved, error);
        if (handle == SharedFolder::kNoHandle)
            return -1;
        m_folders.push_back({ std::move(folder), handle, prefixes, names, {}, {} });
        reached(++m_step);
        return int(m_folders.size() - 1);
    }

    const SharedFolder &folder(int index) const { return *m_folders[size_t(index)].folder; }
    QStringList names(int index) const { return m_folders[size_t(index)].names; }
    void relist(int index)
    {
        RunFolder &runFolder = m_folders[size_t(index)];
        runFolder.names = runFolder.folder->names(runFolder.prefixes);
    }
    QStringList remarks() const { return fewOf(m_remarks); }

    QString nextTemporary() { return temporaryName(m_token, ++m_temporaries); }

    // A new temporary file of the folder holding `bytes`, as the intent of a file to name.
    std::optional<Intent> write(int index, const QByteArray &bytes, SystemError *error)
    {
        const QString name = nextTemporary();
        if (!folder(index).writeNew(name, bytes, error))
            return std::nullopt;
        m_folders[size_t(index)].written << name;
        reached(++m_step);
        return Intent { {}, name, {}, bytes.size(), sha256(bytes) };
    }
    // A file of the run's own making that goes with its temporary files.
    void adopt(int index, const QString &name) { m_folders[size_t(index)].written << name; }

    // The names about to be given in the folder, said before the first of them.
    bool intend(int index, const std::vector<Intent> &intents)
    {
        const RunFolder &runFolder = m_folders[size_t(index)];
        RunRecord record = runFolder.pair;
        record.intents = intents;
        const bool ok = runFolder.folder->rewrite(runFolder.handle, textOf(record));
        reached(++m_step);
        return ok;
    }

    // The folders entered make one pair: each run file names the first folder, or the others.
    void pairFolders()
    {
        if (m_folders.size() < 2)
            return;
        const auto described = [](const RunFolder &runFolder) {
            return OtherFolder { runFolder.folder->path(), runFolder.folder->identity() };
        };
        for (size_t i = 1; i < m_folders.size(); ++i) {
            m_folders[i].pair.first = described(m_folders.front());
            m_folders.front().pair.others.push_back(described(m_folders[i]));
        }
    }
    bool paired() const { return m_folders.size() > 1; }

    // The pair decided whole: from here a killed run is finished, not undone.
    bool commit(SystemError *error)
    {
        m_committed = m_folders.front().folder->writeNew(commitName(m_token), {}, error);
        reached(++m_step);
        return m_committed;
    }
    void uncommit()
    {
        if (std::exchange(m_committed, false))
            m_folders.front().folder->remove(commitName(m_token));
    }
    void named() { reached(++m_step); }

    // Holds the names of `folded` (a case-folded name) in the folder while they are given;
    // Taken when another run holds them. A place that holds a file ZAL did not leave there is
    // named and passed over, by every run alike.
    Claim hold(int index, const QString &folded, SystemError *error)
    {
        const SharedFolder &shared = folder(index);
        for (int place = 0; place < kClaimPlaces; ++place) {
            const QString name = claimName(folded, place);
            for (int attempt = 0; attempt < 3; ++attempt) {
                const SharedFolder::Handle handle
                    = shared.createHeld(name, nextTemporary(), Hold::WhileOpen, error);
                if (handle != SharedFolder::kNoHandle) {
                    m_claim = { index, name, handle };
                    return Claim::Named;
                }
                if (!alreadyThere(*error))
                    return Claim::Failed;
                const Entry entry = shared.look(name, kLongestClaim);
                if (entry.held)
                    return Claim::Taken;
                if (entry.kind == EntryKind::Missing)
                    continue;
                if (!shared.removeIfUnheld(name, kLongestClaim, nextTemporary())) {
                    if (shared.look(name, 0).held)
                        return Claim::Taken;
                    note(&m_remarks, leftAlone(shared, name, whatItIs(entry, kLongestClaim)));
                    break;
                }
            }
        }
        *error = 0;
        return Claim::Failed;
    }
    void letGo()
    {
        if (m_claim.handle != SharedFolder::kNoHandle)
            folder(m_claim.index)
                .release(std::exchange(m_claim.handle, SharedFolder::kNoHandle), m_claim.name);
    }

    // Once the names are whole or given back: nothing is left to settle, the temporary files go.
    // The first folder of a pair last, and its mark after every other run file: until then a
    // run into any of the folders learns what was decided.
    void done()
    {
        for (size_t i = m_folders.size(); i-- > 0;) {
            RunFolder &runFolder = m_folders[i];
            runFolder.folder->rewrite(runFolder.handle, {});
            reached(++m_step);
        }
        for (RunFolder &runFolder : m_folders) {
            for (const QString &name : std::as_const(runFolder.written))
                runFolder.folder->remove(name);
            runFolder.written.clear();
        }
        reached(++m_step);
        for (size_t i = m_folders.size(); i-- > 1;)
            m_folders[i].folder->release(
                std::exchange(m_folders[i].handle, SharedFolder::kNoHandle), runFileName(m_token));
        if (std::exchange(m_committed, false)) {
            reached(++m_step);
            m_folders.front().folder->remove(commitName(m_token));
        }
    }

private:
    struct RunFolder {
        std::unique_ptr<SharedFolder> folder;
        SharedFolder::Handle handle;
        QStringList prefixes; // of the names listed
        QStringList names; // as listed when the run began, or since
        QStringList written;
        RunRecord pair; // the other folders of a pair, without intents
    };
    struct HeldClaim {
        int index = 0;
        QString name;
        SharedFolder::Handle handle = SharedFolder::kNoHandle;
    };
    QString m_token = newToken();
    std::vector<RunFolder> m_folders;
    HeldClaim m_claim;
    QStringList m_remarks;
    bool m_committed = false;
    int m_temporaries = 0;
    int m_step = 0;
};

QString numbered(const QString &stem, int number, const QString &suffix)
{
    // Concatenated: a "%2" in the stem is part of the name, never a place for the number.
    const QString numberPart
        = number == 1 ? QString() : QStringLiteral(" (") + QString::number(number) + u')';
    return stem + numberPart + u'.' + suffix;
}

// The folder's names as a case-insensitive folder compares them.
QSet<QString> folded(const QStringList &names)
{
    QSet<QString> result;
    result.reserve(names.size());
    for (const QString &name : names)
        result.insert(name.toCaseFolded());
    return result;
}

// The names of `files` under `number`, or none when the folder has one of them already.
std::optional<QStringList> freeNames(const QSet<QString> &taken, const QString &stem, int number,
    const std::vector<HandBackFile> &files)
{
    QStringList names;
    for (const HandBackFile &file : files) {
        const QString name = numbered(stem, number, file.suffix);
        if (taken.contains(name.toCaseFolded()))
            return std::nullopt;
        names << name;
    }
    return names;
}

// Gives back the names given, in reverse: a file replaced gets its name again. The run file then
// lists only the names still to give back, so that a run killed midway never has a file it has
// put back taken for one of its own by the next run.
void giveBack(Run &run, const std::vector<int> &folders, const std::vector<Intent> &intents,
    const std::vector<bool> &moved, size_t count)
{
    for (size_t i = count; i-- > 0;) {
        const Intent &intent = intents[i];
        const SharedFolder &folder = run.folder(folders[i]);
        SystemError error = 0;
        if (!intent.kept.isEmpty())
            folder.replace(intent.kept, intent.name, &error);
        else if (moved[i])
            folder.moveBack(intent.name, intent.temporary);
        else
            folder.remove(intent.name);
        std::vector<Intent> left;
        for (size_t j = 0; j < i; ++j)
            if (folders[j] == folders[i])
                left.push_back(intents[j]);
        run.intend(folders[i], left);
    }
}

QString shown(const QString &path)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

HandBackResult failed(const Run &run, const QString &failure)
{
    return { {}, failure, run.remarks() };
}

} // namespace

HandBackResult handBack(
    const QString &folderPath, const QString &stem, const std::vector<HandBackFile> &files)
{
    for (const HandBackFile &file : files) {
        if (file.bytes.isEmpty())
            return { {}, QStringLiteral("le fichier .%1 n'a pas pu être produit").arg(file.suffix),
                {} };
    }
    if (!isPlainName(stem) || stem.startsWith(kPrefix))
        return { {}, QStringLiteral("le nom %1 ne peut pas nommer un fichier").arg(shown(stem)),
            {} };
    Run run;
    SystemError error = 0;
    const int index = run.enter(folderPath, &error, stem);
    if (index < 0)
        return failed(run, describe(error));
    std::vector<Intent> intents;
    for (const HandBackFile &file : files) {
        const std::optional<Intent> intent = run.write(index, file.bytes, &error);
        if (!intent) {
            run.done();
            return failed(run, describe(error));
        }
        intents.push_back(*intent);
    }
    const SharedFolder &folder = run.folder(index);
    QSet<QString> taken = folded(run.names(index));
    for (int number = 1; number <= kLastNumber; ++number) {
        if (!freeNames(taken, stem, number, files))
            continue;
        const Claim held = run.hold(index, numbered(stem, number, {}).toCaseFolded(), &error);
        if (held == Claim::Failed) {
            run.done();
            return failed(run,
                error == 0 ? QStringLiteral("trop de fichiers étrangers y portent les noms de ZAL")
                           : describe(error));
        }
        if (held == Claim::Taken)
            continue;
        // Looked at again once held: a run that held them a moment ago may have named them.
        run.relist(index);
        taken = folded(run.names(index));
        const std::optional<QStringList> names = freeNames(taken, stem, number, files);
        if (!names) {
            run.letGo();
            continue;
        }
        for (size_t i = 0; i < intents.size(); ++i)
            intents[i].name = names->at(qsizetype(i));
        if (!run.intend(index, intents)) {
            run.done();
            return failed(run, describe(lastSystemError()));
        }
        std::vector<bool> moved(intents.size(), false);
        size_t count = 0;
        SharedFolder::Placed outcome = SharedFolder::Placed::Named;
        for (; count < intents.size(); ++count) {
            bool wasMoved = false;
            outcome = folder.placeWithoutReplacing(
                intents[count].temporary, intents[count].name, &wasMoved, &error);
            if (outcome != SharedFolder::Placed::Named)
                break;
            moved[count] = wasMoved;
            run.named();
        }
        if (outcome == SharedFolder::Placed::Named) {
            run.done();
            run.letGo();
            QStringList paths;
            for (const QString &name : *names)
                paths << folder.filePath(name);
            return { paths, {}, run.remarks() };
        }
        giveBack(run, std::vector<int>(intents.size(), index), intents, moved, count);
        run.letGo();
        if (outcome == SharedFolder::Placed::Failed) {
            run.done();
            return failed(run, describe(error));
        }
    }
    run.done();
    return failed(run, QStringLiteral("tous les numéros de 1 à %1 y sont pris").arg(kLastNumber));
}

namespace {

// Why the file `name` of the folder cannot be written, or empty.
QString faultOfTarget(const SharedFolder &folder, const QString &name, bool replace)
{
    const Entry entry = folder.look(name, 0);
    if (entry.kind == EntryKind::Link)
        return QStringLiteral(" est un lien symbolique : ZAL n'écrit jamais à travers un lien");
    if (entry.kind != EntryKind::Missing && !replace)
        return QStringLiteral(" existe déjà (--overwrite le remplace)");
    if (entry.kind != EntryKind::Missing && entry.kind != EntryKind::Regular)
        return QStringLiteral(" n'est pas un fichier");
    return {};
}

} // namespace

HandBackResult writeFilesTogether(const std::vector<NamedFile> &files, bool replace)
{
    for (const NamedFile &file : files) {
        if (file.bytes.isEmpty())
            return { {},
                QStringLiteral("le fichier %1 n'a pas pu être produit").arg(shown(file.path)), {} };
        const QFileInfo target(file.path);
        if (!QFileInfo(target.absolutePath()).isDir())
            return { {}, shown(file.path) + QStringLiteral(" : son dossier n'existe pas"), {} };
        if (!isPlainName(target.fileName()) || target.fileName().startsWith(kPrefix))
            return { {}, shown(file.path) + QStringLiteral(" : ce nom est réservé à ZAL"), {} };
    }
    // Every folder is settled first: a pair left half written by a killed run is finished or
    // undone before the files are looked at.
    Run run;
    SystemError error = 0;
    std::vector<int> folders;
    for (const NamedFile &file : files) {
        const int index = run.enter(QFileInfo(file.path).absolutePath(), &error);
        if (index < 0)
            return failed(run, shown(file.path) + QStringLiteral(" : ") + describe(error));
        folders.push_back(index);
    }
    run.pairFolders();
    for (size_t i = 0; i < files.size(); ++i) {
        const QString fault
            = faultOfTarget(run.folder(folders[i]), QFileInfo(files[i].path).fileName(), replace);
        if (!fault.isEmpty())
            return failed(run, shown(files[i].path) + fault);
    }
    std::vector<Intent> intents;
    for (size_t i = 0; i < files.size(); ++i) {
        const int index = folders[i];
        std::optional<Intent> intent = run.write(index, files[i].bytes, &error);
        if (!intent)
            return failed(run, shown(files[i].path) + QStringLiteral(" : ") + describe(error));
        intent->name = QFileInfo(files[i].path).fileName();
        if (run.folder(index).look(intent->name, 0).kind != EntryKind::Missing) {
            intent->kept = run.nextTemporary();
            if (!run.folder(index).hardLink(intent->name, intent->kept))
                return failed(run,
                    shown(files[i].path)
                        + QStringLiteral(" ne peut pas être remplacé sans risque de le perdre "
                                         "(le dossier n'a pas de liens durs)"));
            run.adopt(index, intent->kept);
        }
        intents.push_back(*intent);
    }
    for (size_t i = 0; i < intents.size(); ++i) {
        if (std::find(folders.begin(), folders.begin() + qsizetype(i), folders[i])
            != folders.begin() + qsizetype(i))
            continue;
        std::vector<Intent> own;
        for (size_t j = 0; j < intents.size(); ++j)
            if (folders[j] == folders[i])
                own.push_back(intents[j]);
        if (!run.intend(folders[i], own)) {
            error = lastSystemError();
            run.done();
            return failed(run, describe(error));
        }
    }
    if (run.paired() && !run.commit(&error)) {
        run.done();
        return failed(run, describe(error));
    }
    std::vector<bool> moved(intents.size(), false);
    for (size_t i = 0; i < intents.size(); ++i) {
        const Intent &intent = intents[i];
        const SharedFolder &folder = run.folder(folders[i]);
        bool ok = false;
        if (!intent.kept.isEmpty()) {
            ok = folder.replace(intent.temporary, intent.name, &error);
            moved[i] = ok;
        } else {
            bool wasMoved = false;
            const SharedFolder::Placed outcome
                = folder.placeWithoutReplacing(intent.temporary, intent.name, &wasMoved, &error);
            ok = outcome == SharedFolder::Placed::Named;
            moved[i] = wasMoved;
            if (outcome == SharedFolder::Placed::Taken)
                error = 0;
        }
        if (!ok) {
            run.uncommit();
            giveBack(run, folders, intents, moved, i);
            run.done();
            return failed(run,
                shown(files[i].path) + QStringLiteral(" : ")
                    + (error == 0 ? QStringLiteral("un autre programme vient de le créer")
                                  : describe(error)));
        }
        run.named();
    }
    run.done();
    QStringList paths;
    for (const NamedFile &file : files)
        paths << file.path;
    return { paths, {}, run.remarks() };
}

std::optional<QStringList> handBackOrSay(
    const QString &folder, const QString &stem, const std::vector<HandBackFile> &files)
{
    const HandBackResult result = handBack(folder, stem, files);
    // Said once while the program runs, however many records it hands back there.
    static QSet<QString> said;
    QStringList fresh;
    for (const QString &remark : result.remarks) {
        if (!said.contains(remark))
            fresh << remark;
        said.insert(remark);
    }
    if (!fresh.isEmpty())
        toolkit::errorBox(fresh.join(u'\n'));
    if (result.ok())
        return result.paths;
    toolkit::errorBox(
        QStringLiteral("Rien n'a été enregistré dans le dossier « %1 » : %2.")
            .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), result.failure));
    return std::nullopt;
}

} // namespace zal::report
