// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness of the readers of exchanged files: any bytes go to readBundle and readPatient,
// which must return, without a sanitizer finding, either a refusal that says why or what a file
// of ZAL could hold. A reading that breaks those bounds aborts, so the fuzzer reports it.
#include "exchange/exchange.h"
#include "questiontable/sitetables.h"
#include "rules/agegates.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace zal;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// Every choice of a site's answers is one of its items, or none.
void checkChoices(const exchange::SiteAnswers &answers)
{
    std::visit(
        [](const auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            for (const auto &question : questiontable::questionsOf<Answers>()) {
                if (question.kind != questiontable::QuestionKind::RadioGroup)
                    continue;
                const int index = questiontable::indexOf(question, held);
                require(index >= -1 && index < int(question.items.size()));
            }
        },
        answers);
}

void checkBundle(const std::variant<exchange::Bundle, exchange::Refusal> &read)
{
    if (const auto *refusal = std::get_if<exchange::Refusal>(&read)) {
        require(!refusal->reason.isEmpty());
        return;
    }
    const exchange::Bundle &bundle = std::get<exchange::Bundle>(read);
    if (bundle.patient.age)
        require(*bundle.patient.age >= rules::age::kYoungestPatient
            && *bundle.patient.age <= rules::age::kOldestPatient);
    require(bundle.sites.size() <= std::size_t(exchange::kSiteCount));
    for (const exchange::SiteEntry &entry : bundle.sites) {
        require(entry.answers.index() == std::size_t(entry.site));
        if (bundle.patient.woman)
            require(exchange::siteAppliesTo(entry.site, *bundle.patient.woman));
        checkChoices(entry.answers);
    }
}

void checkPatient(const std::variant<exchange::Patient, exchange::Refusal> &read)
{
    if (const auto *refusal = std::get_if<exchange::Refusal>(&read)) {
        require(!refusal->reason.isEmpty());
        return;
    }
    const exchange::Patient &patient = std::get<exchange::Patient>(read);
    if (patient.birthDate)
        require(patient.birthDate->isValid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    checkBundle(exchange::readBundle(file));
    checkPatient(exchange::readPatient(file));
    // The file name made from what a file says: never empty, never longer than 80.
    const QString stem = exchange::safeFileStem(QString::fromUtf8(file), QDate(2026, 12, 13));
    require(!stem.isEmpty() && stem.size() <= 80);
    return 0;
}
