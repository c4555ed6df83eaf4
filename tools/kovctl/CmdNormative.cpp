// kovctl volume set|list|import, cost-group list|set, normative: the volumes of a calculation's services,
// the mapping of budget codes to cost groups and the normative cost per unit with the provision R.
#include "KovctlContext.h"
#include "WrittenReport.h"

#include "engine/calc/CalcJournal.h"
#include "engine/calc/ReportData.h"
#include "engine/norm/CostGroups.h"
#include "engine/norm/NormativeCost.h"
#include "engine/norm/NormativeForm.h"
#include "engine/norm/NormativeVolumes.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Tab = QStringLiteral("\t");

// Text that is no integer and a number of zero or below end in the same UsageError: "-5" parses,
// yet is refused by the range test. The command argument only prefixes the message.
int requiredNpp(const CommandLine& cl, const QString& command) {
    const std::optional<int> npp = parseInteger(cl.value(QStringLiteral("npp")));
    if (!npp || *npp <= 0)
        throw UsageError(QStringLiteral("%1: --npp needs the calculation number (above 0)").arg(command));
    return *npp;
}

// A number option as typed (a decimal point or comma); nullopt when not given.
std::optional<double> number(const CommandLine& cl, const QString& name) {
    // Absent and malformed are kept apart: nullopt means the option was not given, which volumeSet
    // takes as "keep the stored value", while text that is no number throws.
    if (!cl.isSet(name))
        return std::nullopt;
    QString text = cl.value(name).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw UsageError(QStringLiteral("--%1 needs a number: %2").arg(name, cl.value(name)));
    return value;
}

// Fifteen significant digits print 0.1 as "0.1", without binary rounding noise or trailing zeros.
// A missing value gives an empty string, so its column stays in the tab-separated line. A bare
// double converts to a filled optional and thus always prints.
QString plain(const std::optional<double>& value) {
    return value ? QString::number(*value, 'g', 15) : QString();
}

// Works as read, change, write: the stored row of the service, or a fresh one, is loaded, the
// given options are laid over it and the whole row is written back. A field left out of that
// overlay would keep its old value whatever the user typed.
int volumeSet(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("volume set"),
                   QStringLiteral("--npp N --service S --actual A [--planned P] [--unit NAME] [--okei CODE] "
                                  "[--registry NUMBER] [--fee F] [--k-sector K] [--k-territory K]"),
                   QStringLiteral("Sets the volume of service S in calculation N; options not given keep "
                                  "what is stored."));
    cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number"));
    cl.addOption(QStringLiteral("service"), QStringLiteral("S"), QStringLiteral("calculation service"));
    cl.addOption(QStringLiteral("actual"), QStringLiteral("A"), QStringLiteral("actual volume"));
    cl.addOption(QStringLiteral("planned"), QStringLiteral("P"), QStringLiteral("planned volume"));
    cl.addOption(QStringLiteral("unit"), QStringLiteral("NAME"), QStringLiteral("unit of measure"));
    cl.addOption(QStringLiteral("okei"), QStringLiteral("CODE"), QStringLiteral("OKEI code of the unit"));
    cl.addOption(QStringLiteral("registry"), QStringLiteral("NUMBER"), QStringLiteral("registry number"));
    cl.addOption(QStringLiteral("fee"), QStringLiteral("F"), QStringLiteral("fee per unit"));
    cl.addOption(QStringLiteral("k-sector"), QStringLiteral("K"), QStringLiteral("sector coefficient Kотр"));
    cl.addOption(QStringLiteral("k-territory"), QStringLiteral("K"),
                 QStringLiteral("territorial coefficient Kтер"));
    // The first argument is the action name that dispatch matched on, so it is cut off before the
    // options are parsed; the other actions of volume and cost-group do the same.
    cl.parse(ctx.args.mid(1));
    const int npp = requiredNpp(cl, QStringLiteral("volume set"));
    const std::optional<int> usl = parseInteger(cl.value(QStringLiteral("service")));
    if (!usl)
        throw UsageError(QStringLiteral("volume set: --service needs the service number"));
    const std::optional<double> actual = number(cl, QStringLiteral("actual"));
    // Required even when the service already has a row, so a stored actual volume is replaced on
    // each successful call.
    if (!actual)
        throw UsageError(QStringLiteral("volume set: --actual needs the actual volume"));

    QSqlDatabase db = ctx.openUser();
    // A service without a row starts from a default ServiceVolume, which does not know its number;
    // that is why usl is set next.
    ServiceVolume v = NormativeVolumes::find(db, npp, *usl).value_or(ServiceVolume{});
    v.usl = *usl;
    v.actual = actual;
    // A malformed --planned, --fee or coefficient throws from here on, after the row was read but
    // before anything is written. An omitted --planned keeps the stored plan, and no value of the
    // option clears it.
    if (const auto planned = number(cl, QStringLiteral("planned")))
        v.planned = planned;
    // Tests whether the option was given, not whether its text is empty, so an empty unit can
    // replace a stored one. The same holds for okei and registry.
    if (cl.isSet(QStringLiteral("unit")))
        v.unit = cl.value(QStringLiteral("unit"));
    if (cl.isSet(QStringLiteral("okei")))
        v.okei = cl.value(QStringLiteral("okei"));
    if (cl.isSet(QStringLiteral("registry")))
        v.registry = cl.value(QStringLiteral("registry"));
    // With a stored fee of 150, leaving out --fee keeps 150, while --fee 0 stores 0, because
    // value_or falls back only on an absent option and not on zero.
    v.fee = number(cl, QStringLiteral("fee")).value_or(v.fee);
    v.kSector = number(cl, QStringLiteral("k-sector")).value_or(v.kSector);
    v.kTerritory = number(cl, QStringLiteral("k-territory")).value_or(v.kTerritory);
    NormativeVolumes::write(db, npp, {v});
    return ExitStatus::Ok;
}

int volumeList(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("volume list"), QStringLiteral("--npp N"),
                   QStringLiteral("Lists the volumes of calculation N, one tab-separated line per service."));
    cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number"));
    cl.parse(ctx.args.mid(1));
    const int npp = requiredNpp(cl, QStringLiteral("volume list"));
    QSqlDatabase db = ctx.openUser();
    // Tells a calculation that does not exist from one that has no volumes yet: the first is an
    // error, the second prints the heading alone.
    if (!CalcJournal::contains(db, npp))
        throw CalculationMissing(npp);
    out(QStringLiteral("service\tregistry\tunit\tokei\tactual\tplanned\tfee\tKотр\tKтер"));
    // The nine fields must stay in the order of the heading above, as a reader of the output has
    // only the position to go by.
    for (const ServiceVolume& v : NormativeVolumes::read(db, npp))
        out(QStringList{QString::number(v.usl), v.registry, v.unit, v.okei, plain(v.actual), plain(v.planned),
                        plain(v.fee), plain(v.kSector), plain(v.kTerritory)}
                .join(Tab));
    return ExitStatus::Ok;
}

int volumeImport(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("volume import"), QStringLiteral("--npp N FILE.xlsx"),
                   QStringLiteral("Loads the volumes of calculation N from a workbook of the fixed layout "
                                  "(README): all rows or, on a refusal, none."));
    cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number"));
    cl.parse(ctx.args.mid(1), 1, 1);
    const int npp = requiredNpp(cl, QStringLiteral("volume import"));
    QSqlDatabase db = ctx.openUser();
    // The count is printed only after importWorkbook has returned, so an import that throws leaves
    // no "loaded" line.
    const int rows = NormativeVolumes::importWorkbook(db, npp, cl.positional().at(0));
    out(QStringLiteral("loaded %1").arg(rows));
    return ExitStatus::Ok;
}

// Turns an option's text into a group. On an unknown code the refusal lists the accepted ones,
// built from CostGroups::All, so a group added there shows up in the message without a change
// here.
CostGroups::Group groupOption(const CommandLine& cl, const QString& name) {
    const auto group = CostGroups::fromCode(cl.value(name));
    if (!group) {
        QStringList codes;
        for (CostGroups::Group g : CostGroups::All)
            codes << CostGroups::code(g);
        throw UsageError(QStringLiteral("--%1 needs a group: %2").arg(name, codes.join(QLatin1Char(' '))));
    }
    return *group;
}

int costGroupList(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("cost-group list"), QString(),
                   QStringLiteral("Lists the cost group of each budget code (article 0: every article)."));
    cl.parse(ctx.args.mid(1));
    QSqlDatabase db = ctx.openUser();
    out(QStringLiteral("kosgu\tarticle\tdirect\tcommon"));
    const CostGroups::Mapping mapping = CostGroups::load(db);
    // A rule for a whole budget code is listed with article 0, the same value costGroupSet uses
    // when --article is left out.
    for (const CostGroups::Rule& r : mapping.rules())
        out(QStringList{QString::number(r.kosg), QString::number(r.kodst), CostGroups::code(r.direct),
                        CostGroups::code(r.common)}
                .join(Tab));
    return ExitStatus::Ok;
}

int costGroupSet(const KovctlContext& ctx) {
    CommandLine cl(QStringLiteral("cost-group set"),
                   QStringLiteral("--kosgu K [--article A] --direct GROUP --common GROUP"),
                   QStringLiteral("Sets the groups of the direct and the common lines of budget code K "
                                  "(of article A alone when given)."));
    cl.addOption(QStringLiteral("kosgu"), QStringLiteral("K"), QStringLiteral("budget classification code"));
    cl.addOption(QStringLiteral("article"), QStringLiteral("A"), QStringLiteral("article within the code"));
    cl.addOption(QStringLiteral("direct"), QStringLiteral("GROUP"),
                 QStringLiteral("group of the direct lines"));
    cl.addOption(QStringLiteral("common"), QStringLiteral("GROUP"),
                 QStringLiteral("group of the common lines"));
    cl.parse(ctx.args.mid(1));
    const std::optional<int> kosg = parseInteger(cl.value(QStringLiteral("kosgu")));
    if (!kosg || *kosg <= 0)
        throw UsageError(QStringLiteral("cost-group set: --kosgu needs the budget code (above 0)"));
    // Three cases meet here: no --article gives 0, a readable one gives its number, and unreadable
    // text gives nullopt, refused below. So --kosgu 211 makes the rule {211, 0} for the whole
    // code, and adding --article 5 makes {211, 5}.
    const std::optional<int> article = cl.isSet(QStringLiteral("article"))
                                           ? parseInteger(cl.value(QStringLiteral("article")))
                                           : std::optional(0);
    if (!article || *article < 0)
        throw UsageError(QStringLiteral("cost-group set: --article needs the article code (0 or above)"));
    // Braces evaluate their elements from left to right, so a bad --direct is reported before a
    // bad --common. Both are checked before the database is opened.
    const CostGroups::Rule rule{*kosg, *article, groupOption(cl, QStringLiteral("direct")),
                                groupOption(cl, QStringLiteral("common"))};
    CostGroups::set(ctx.openUser(), rule);
    return ExitStatus::Ok;
}

using Action = int (*)(const KovctlContext&);
// A command of actions ("volume set", "volume list"): its help names them, as does a missing or unknown one.
int dispatch(const KovctlContext& ctx, std::initializer_list<std::pair<const char*, Action>> actions) {
    // The names keep the order of the list in the caller, which fixes their order in the help. The
    // list must not be empty, since first() below needs an element.
    QStringList names;
    for (const auto& [actionName, action] : actions)
        names << QLatin1String(actionName);
    // For cost-group this gives "kovctl [--db DATABASE] cost-group set|list ... (kovctl cost-group
    // set --help)": the first action serves as the example.
    const QString usage = QStringLiteral("kovctl [--db DATABASE] %1 %2 ... (kovctl %1 %3 --help)")
                              .arg(ctx.command, names.join(QLatin1Char('|')), names.first());
    // value(0) gives an empty string when there are no arguments, where at(0) would fail; the
    // empty name matches no action and ends in the UsageError below.
    const QString name = ctx.args.value(0);
    // Answers only help asked of the bare command. In "volume set --help" the name is "set", so
    // the action's own parser sees the option.
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        out(QStringLiteral("usage: ") + usage);
        throw HelpShown{};
    }
    // The context is handed on unchanged, with the action name still first in args; each action
    // relies on that when it skips one argument.
    for (const auto& [actionName, action] : actions)
        if (name == QLatin1String(actionName))
            return action(ctx);
    throw UsageError(QStringLiteral("%1: %2").arg(ctx.command, usage));
}
} // namespace

int cmdVolume(const KovctlContext& ctx) {
    return dispatch(ctx, {{"set", volumeSet}, {"list", volumeList}, {"import", volumeImport}});
}

int cmdCostGroup(const KovctlContext& ctx) {
    return dispatch(ctx, {{"set", costGroupSet}, {"list", costGroupList}});
}

// Prints one line per service and then the provision R. Lines with and without a volume must come
// to the same number of columns: three leading ones, one per normative group and eight closing
// ones.
int cmdNormative(const KovctlContext& ctx) {
    CommandLine cl(
        QStringLiteral("normative"), QStringLiteral("--npp N [--out FILE.xlsx|FILE.pdf]"),
        QStringLiteral("Prints the normative cost per unit of each service of calculation N and the "
                       "financial provision R; with --out writes the form."));
    cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number"));
    cl.addOption(QStringLiteral("out"), QStringLiteral("FILE.xlsx|FILE.pdf"),
                 QStringLiteral("write the form (printed pages when .pdf)"));
    cl.parse(ctx.args);
    const int npp = requiredNpp(cl, QStringLiteral("normative"));
    QSqlDatabase db = ctx.openUser();
    const NormativeResult r = computeNormative(db, npp);

    QStringList header{QStringLiteral("service"), QStringLiteral("name"), QStringLiteral("volume")};
    // Counts through the groups by number, so those with a column must be the values from 0 to
    // NormativeCount - 1, without gaps. The rows index perUnit by the same number, which keeps
    // amounts under their headings.
    for (int g = 0; g < CostGroups::NormativeCount; ++g)
        header << CostGroups::code(CostGroups::Group(g));
    header << QStringLiteral("Nнепоср") << QStringLiteral("Nобщ") << QStringLiteral("Nбаз")
           << QStringLiteral("Kотр") << QStringLiteral("Kтер") << QStringLiteral("N")
           << QStringLiteral("planned") << QStringLiteral("NV");
    out(header.join(Tab));
    for (const ServiceNormative& s : r.services) {
        QStringList line{QString::number(s.usl), s.name};
        if (s.hasVolume) {
            line << plain(s.volume.actual);
            for (int g = 0; g < CostGroups::NormativeCount; ++g)
                line << plainMoney(s.perUnit[size_t(g)]);
            // The last column, the cost times the planned volume, stays blank when there is no
            // planned volume to multiply by.
            line << plainMoney(s.direct) << plainMoney(s.common) << plainMoney(s.base)
                 << plain(s.volume.kSector) << plain(s.volume.kTerritory) << plainMoney(s.normative)
                 << plain(s.volume.planned)
                 << (s.volume.planned ? plainMoney(s.normativeTimesPlanned) : QString());
        } else {
            line << QStringLiteral("объем не указан");
            // Blanks stand in for the group columns and for Nнепоср, Nобщ and Nбаз: with five
            // groups that would be eight. The coefficients and the planned volume do not depend on
            // the actual volume, so they are still printed.
            for (int i = 0; i < CostGroups::NormativeCount + 3; ++i)
                line << QString();
            line << plain(s.volume.kSector) << plain(s.volume.kTerritory) << QString()
                 << plain(s.volume.planned) << QString();
        }
        out(line.join(Tab));
    }
    out(QStringLiteral("R\t%1").arg(plainMoney(r.provision)));

    const QString file = cl.value(QStringLiteral("out"));
    if (file.isEmpty())
        return ExitStatus::Ok;
    // The table has already been printed by now, so a form that cannot be written does not lose
    // it. The form gets the calculation number, not the result r, so a change made to r here would
    // not reach the file.
    writeReportSaying(file, [&] { writeNormativeForm(db, npp, file); });
    return ExitStatus::Ok;
}
