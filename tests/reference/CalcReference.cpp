/*
 * Computes the cost distribution of one run number with plain queries and row-by-row arithmetic,
 * and stores the stages in tables under that number. runReferenceCalculation opens the transaction
 * and runs a Reference: distributeHours ends with a percentage per service in RSCHUR, and
 * distributeCosts splits the common costs by those percentages. Later steps read back what earlier
 * ones inserted, so their order matters. Code 100 marks the hours and costs to be shared out,
 * codes below 100 the services that receive them. A row write that fails goes to the sink and the
 * run carries on.
 */
#include "CalcReference.h"

#include "engine/core/Db.h"
#include "engine/io/Rounding.h"

#include <QLocale>
#include <QMap>

#include <cmath>

namespace {
// A guarded write: the failure's text goes to the sink and the caller goes on with the next row.
bool guarded(QSqlQuery& q, MessageSink& sink) {
    // The query stays prepared after a failure, so the caller can bind the next row and call
    // again. The return value matters only where a caller has to know whether the row was stored,
    // as when the shares written for an employee are added up.
    if (q.exec())
        return true;
    sink.rowFailed(dbErrorText(q.lastError()));
    return false;
}

QSqlQuery open(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values) {
    return runQuery(db, sql, values);
}

// Hours left over as the screen shows them: 1 234,50, the groups joined by a no-break space.
QString remainderText(double value) {
    // Rounding a small negative value such as -0.001 gives minus zero, which could print with a
    // sign. It compares equal to 0, so the next line replaces it with a plain zero.
    const double rounded = std::round(value * 100) / 100;
    return QLocale(QLocale::Russian, QLocale::Russia).toString(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

// Holds one run: the number, the period with both ends included, and the outcome that collects the
// diagnostics. The database and the sink are kept by reference and must outlive the object.
class Reference {
public:
    Reference(const QSqlDatabase& database, int number, const QDate& from, const QDate& to,
              MessageSink& messages)
        : db(database), npp(number), fd1(from), fd2(to), sink(messages) {}

    // The hours must come first, because the costs are split by the percentages that they leave in
    // RSCHUR.
    ReferenceOutcome run() {
        distributeHours();
        distributeCosts();
        return outcome;
    }

private:
    // Goes from the raw hours of the period to a percentage per service. Earlier rows of the
    // number are deleted first, so a repeated run does not add to them. The hours of employees
    // booked on service 100 are then shared among their own services in proportion to the loaded
    // hours there, and the totals of both kinds give the percentages.
    void distributeHours() {
        // Clear the results of the number.
        for (const char* sql : {"delete from RSKPUZ where npp=:npp", "delete from RSKPUR where npp=:npp",
                                "delete from RSCHU where npp=:npp", "delete from RSZATRR where npp=:npp",
                                "delete from RSZATRZ where npp=:npp", "delete from RSCHUR where npp=:npp"})
            runQuery(db, QLatin1String(sql), {{"npp", npp}});

        // The journal row; a run of an existing number updates its period.
        runQuery(
            db,
            QStringLiteral("update or insert into RSJRN(npp,fd1,fd2) values(:npp,:fd1,:fd2) matching (npp)"),
            {{"npp", npp}, {"fd1", fd1}, {"fd2", fd2}});

        // Loaded hours of core staff.
        {
            // The limit of 0.01 applies to each source row, before the sum. A service that the
            // directory does not know falls under code 0. These rows also decide, further down,
            // who counts as non-core.
            QSqlQuery q =
                open(db,
                     QStringLiteral(
                         "select mt.kp,coalesce(usl.kodz,0) as kodz,sum(mt.hoursd) as chu from mtusl mt "
                         "left join sprusl usl on mt.usl=usl.usl where mt.fd>=:fd1 and mt.fd<=:fd2 "
                         "and mt.usl<100 and mt.hoursd>0.01 group by mt.kp,coalesce(usl.kodz,0)"),
                     {{"fd1", fd1}, {"fd2", fd2}});
            QSqlQuery ins = prepareQuery(
                db,
                QStringLiteral("insert into RSKPUZ(npp,kp,usl,dol,hours) values(:npp,:kp,:usl,:dol,:hours)"));
            while (q.next()) {
                ins.bindValue(QStringLiteral(":npp"), npp);
                ins.bindValue(QStringLiteral(":kp"), q.value(QStringLiteral("kp")));
                ins.bindValue(QStringLiteral(":usl"), q.value(QStringLiteral("kodz")));
                ins.bindValue(QStringLiteral(":dol"), 0);
                ins.bindValue(QStringLiteral(":hours"), q.value(QStringLiteral("chu")));
                guarded(ins, sink);
            }
        }

        // Loaded hours per service.
        {
            // Unlike the query above, this one does not leave out service 100, so readers of RSCHU
            // that want services only filter by usl<100 themselves.
            QSqlQuery q = open(
                db,
                QStringLiteral("select coalesce(usl.kodz,0) as kodz,sum(mt.hoursd) as chu from mtusl mt "
                               "left join sprusl usl on mt.usl=usl.usl where mt.fd>=:fd1 and mt.fd<=:fd2 "
                               "and mt.hoursd>0.01 group by coalesce(usl.kodz,0)"),
                {{"fd1", fd1}, {"fd2", fd2}});
            QSqlQuery ins =
                prepareQuery(db, QStringLiteral("insert into RSCHU(npp,usl,hours) values(:npp,:usl,:hours)"));
            while (q.next()) {
                ins.bindValue(QStringLiteral(":npp"), npp);
                ins.bindValue(QStringLiteral(":usl"), q.value(QStringLiteral("kodz")));
                ins.bindValue(QStringLiteral(":hours"), q.value(QStringLiteral("chu")));
                guarded(ins, sink);
            }
        }

        // Non-core staff.
        {
            // Takes hours booked on service 100, but only from employees who have no row below 100
            // in RSKPUZ for this number. The core staff rows must therefore already be stored:
            // without them everyone with hours on 100 would be taken.
            QSqlQuery q =
                open(db,
                     QStringLiteral("select mt.kp,sum(mt.hoursd) as chu from mtusl mt where mt.fd>=:fd1 and "
                                    "mt.fd<=:fd2 and mt.usl=100 and not exists (select * from rskpuz z where "
                                    "z.npp=:npp and mt.kp=z.kp and z.usl<100) group by mt.kp"),
                     {{"fd1", fd1}, {"fd2", fd2}, {"npp", npp}});
            QSqlQuery ins = prepareQuery(
                db,
                QStringLiteral("insert into RSKPUR(npp,kp,usl,dol,hours) values(:npp,:kp,:usl,:dol,:hours)"));
            while (q.next()) {
                const int kp = q.value(QStringLiteral("kp")).toInt();
                QSqlQuery own =
                    open(db,
                         QStringLiteral("select ls.usl from lsusl ls where kp=:kp and ls.fd>=:fd1 and "
                                        "ls.fd<=:fd2 group by ls.usl"),
                         {{"kp", kp}, {"fd1", fd1}, {"fd2", fd2}});
                // Counts the employee's distinct services in the period. Someone whose only
                // service is 4 is left out altogether; with a second service beside it he stays
                // in.
                int rows = 0, code = 0;
                while (own.next()) {
                    ++rows;
                    code = own.value(0).toInt();
                }
                if (rows == 1 && code == 4)
                    continue;

                // The row with code 100 holds the employee's whole total. The rows inserted after
                // it, one for each of his services, start at zero hours and are filled when the
                // total is shared out.
                ins.bindValue(QStringLiteral(":npp"), npp);
                ins.bindValue(QStringLiteral(":kp"), kp);
                ins.bindValue(QStringLiteral(":usl"), 100);
                ins.bindValue(QStringLiteral(":dol"), 0);
                ins.bindValue(QStringLiteral(":hours"), q.value(QStringLiteral("chu")));
                guarded(ins, sink);

                QSqlQuery comp =
                    open(db,
                         QStringLiteral("select ls.kp,usl.kodz from lsusl ls left join sprusl usl on "
                                        "ls.usl=usl.usl where ls.fd>=:fd1 and ls.fd<=:fd2 and ls.kp=:kp "
                                        "and ls.usl<100 group by ls.kp,usl.kodz"),
                         {{"fd1", fd1}, {"fd2", fd2}, {"kp", kp}});
                while (comp.next()) {
                    // A service without a directory entry has no code and can take no share. The
                    // query groups by code, so two services with the same code give one row here.
                    if (comp.value(QStringLiteral("kodz")).isNull())
                        continue;
                    const int kodz = comp.value(QStringLiteral("kodz")).toInt();
                    if (kodz >= 1 && kodz < 100) {
                        ins.bindValue(QStringLiteral(":npp"), npp);
                        ins.bindValue(QStringLiteral(":kp"), kp);
                        ins.bindValue(QStringLiteral(":usl"), kodz);
                        ins.bindValue(QStringLiteral(":dol"), 0);
                        ins.bindValue(QStringLiteral(":hours"), 0.0);
                        guarded(ins, sink);
                    }
                }
            }
        }

        // Loaded hours per service, keyed by code.
        QMap<int, double> L;
        {
            QSqlQuery q = open(db, QStringLiteral("select * from rschu z where z.npp=:npp and z.usl<100"),
                               {{"npp", npp}});
            while (q.next())
                L[q.value(QStringLiteral("usl")).toInt()] = q.value(QStringLiteral("hours")).toDouble();
        }

        // Distribute the hours of each non-core employee.
        {
            QSqlQuery q = open(
                db, QStringLiteral("select * from rskpur z where z.npp=:npp and z.usl=100 order by z.kp"),
                {{"npp", npp}});
            QSqlQuery upd = prepareQuery(
                db, QStringLiteral("update RSKPUR set hours=:h where npp=:npp and kp=:kp and usl=:usl"));
            while (q.next()) {
                const int kp = q.value(QStringLiteral("kp")).toInt();
                // U is the total to share, A the weight and later the share of each code, S the
                // sum of the weights. The rows come in code order, so last ends as the highest
                // code, or as 0 when the employee has no service rows.
                double U = q.value(QStringLiteral("hours")).toDouble();
                QMap<int, double> A;
                double S = 0;
                int last = 0;
                int rows = 0;
                const QString ownSql = QStringLiteral(
                    "select * from rskpur z where z.npp=:npp and z.kp=:kp and z.usl<100 order by z.usl");
                {
                    QSqlQuery own = open(db, ownSql, {{"npp", npp}, {"kp", kp}});
                    while (own.next()) {
                        ++rows;
                        last = own.value(QStringLiteral("usl")).toInt();
                        S += L.value(last);
                        A[last] = L.value(last);
                    }
                }
                // A single service takes the whole total, even when nobody has loaded hours on it
                // and its weight is 0.
                if (rows == 1) {
                    A[last] = U;
                } else {
                    // With no weight to speak of the ratio is 0 and so are the shares; the whole
                    // total then shows up as a remainder below. This also avoids dividing by zero.
                    const double ratio = S > 0.1 ? U / S : 0;
                    if (last > 0) {
                        double J = 0;
                        // Runs over every code up to the highest, so A also gets zeros for codes
                        // the employee does not have. They are not stored, since the updates below
                        // follow his own rows.
                        for (int i = 1; i <= last; ++i) {
                            double x = A.value(i) > 0.1 ? A.value(i) * ratio : 0;
                            x = round2(x);
                            J += x;
                            A[i] = x;
                        }
                        // Shares are rounded one by one, so their sum can miss the total. Three
                        // equal weights and U = 10 give 3.33 each, J = 9.99 and d = 0.01.
                        const double d = round2(U - J);
                        // An exact comparison of doubles, so binary noise alone can make it true.
                        // In that case d rounds to 0 and neither test in the loop passes.
                        if (U != J) {
                            for (int i = 1; i <= last; ++i) {
                                // The whole difference goes to the first share larger than it, so
                                // that share stays above zero even when d is taken off. In the
                                // example code 1 becomes 3.34. The break keeps the difference from
                                // being added twice.
                                if (A[i] != 0 && ((d >= 0.01 && A[i] > d) || (d <= -0.01 && A[i] > -d))) {
                                    A[i] = round2(A[i] + d);
                                    break;
                                }
                            }
                        }
                    }
                }
                double F = 0;
                {
                    QSqlQuery own = open(db, ownSql, {{"npp", npp}, {"kp", kp}});
                    while (own.next()) {
                        const int usl = own.value(QStringLiteral("usl")).toInt();
                        A[usl] = round2(A[usl]);
                        upd.bindValue(QStringLiteral(":h"), A[usl]);
                        upd.bindValue(QStringLiteral(":npp"), npp);
                        upd.bindValue(QStringLiteral(":kp"), kp);
                        upd.bindValue(QStringLiteral(":usl"), usl);
                        // Only shares that were stored count towards F, so a failed update appears
                        // in the remainder as well as in the sink.
                        if (!guarded(upd, sink))
                            continue;
                        F += A[usl];
                    }
                }
                // Summing doubles leaves binary noise; rounding both sides the same way makes the
                // exact comparison below meaningful.
                F = round2(F);
                U = round2(U);
                if (U != F) {
                    // Each remainder is counted, but only the first ten get a text, and only for
                    // those is the name looked up. An employee without a row in OTZKPN appears
                    // with an empty name.
                    if (++outcome.diagnosticCount <= 10) {
                        QSqlQuery who =
                            open(db, QStringLiteral("select * from OTZKPN where kp=:kp"), {{"kp", kp}});
                        const QString sname =
                            who.next() ? who.value(QStringLiteral("sname")).toString() : QString();
                        outcome.diagnosticTexts
                            << QStringLiteral("Не удалось распределить часы сотрудника %1: остаток %2 ч")
                                   .arg(sname, remainderText(U - F));
                    }
                }
            }
        }

        // Hours per service.
        {
            // This takes in the rows with code 100 too, so RSCHUR gets a line with the
            // undistributed totals; the percentages leave it out by usl<100.
            QSqlQuery q = open(
                db,
                QStringLiteral("select z.usl,sum(z.hours) ch from rskpur z where z.npp=:npp group by z.usl"),
                {{"npp", npp}});
            QSqlQuery ins = prepareQuery(
                db, QStringLiteral("insert into RSCHUR(npp,usl,hours) values(:npp,:usl,:hours)"));
            while (q.next()) {
                ins.bindValue(QStringLiteral(":npp"), npp);
                ins.bindValue(QStringLiteral(":usl"), q.value(QStringLiteral("usl")));
                ins.bindValue(QStringLiteral(":hours"), q.value(QStringLiteral("ch")));
                guarded(ins, sink);
            }
        }

        // Loaded hours beside them.
        {
            QSqlQuery q = open(db, QStringLiteral("select * from rschu z where z.npp=:npp and z.usl<100"),
                               {{"npp", npp}});
            // Being an update, this fills hoursz only for codes that got a row in RSCHUR in the
            // step before.
            QSqlQuery upd =
                prepareQuery(db, QStringLiteral("update RSCHUR set hoursz=:h where npp=:npp and usl=:usl"));
            while (q.next()) {
                upd.bindValue(QStringLiteral(":h"), q.value(QStringLiteral("hours")));
                upd.bindValue(QStringLiteral(":npp"), npp);
                upd.bindValue(QStringLiteral(":usl"), q.value(QStringLiteral("usl")));
                guarded(upd, sink);
            }
        }

        // Percentages.
        {
            const QString sql =
                QStringLiteral("select * from rschur z where z.npp=:npp and z.usl<100 order by z.usl");
            // The first pass adds up T, since a percentage needs the full total; the second pass
            // computes and stores the shares.
            double T = 0;
            {
                QSqlQuery q = open(db, sql, {{"npp", npp}});
                while (q.next())
                    T += q.value(QStringLiteral("hours")).toDouble() +
                         q.value(QStringLiteral("hoursz")).toDouble();
            }
            int maxusl = 1;
            double maxp = 0, P = 0;
            QSqlQuery upd =
                prepareQuery(db, QStringLiteral("update RSCHUR set proc=:proc where npp=:npp and usl=:usl"));
            QSqlQuery q = open(db, sql, {{"npp", npp}});
            while (q.next()) {
                const double w = q.value(QStringLiteral("hours")).toDouble() +
                                 q.value(QStringLiteral("hoursz")).toDouble();
                // A service with 0.1 hours or less is part of T but gets no percentage, and the
                // correction below makes up for what is missing.
                if (w > 0.1 && T > 0.1) {
                    const double p = round2(w * 100 / T);
                    P += p;
                    // The strict comparison keeps the lowest code when several share the largest
                    // percentage.
                    if (p > maxp) {
                        maxusl = q.value(QStringLiteral("usl")).toInt();
                        maxp = p;
                    }
                    upd.bindValue(QStringLiteral(":proc"), p);
                    upd.bindValue(QStringLiteral(":npp"), npp);
                    upd.bindValue(QStringLiteral(":usl"), q.value(QStringLiteral("usl")));
                    guarded(upd, sink);
                }
            }
            // Brings the sum of the rounded percentages to 100 by changing the largest one. Three
            // equal services have 33.33 each, so P = 99.99 and d = -0.01, and the first is stored
            // again as 33.34. When no service got a percentage, d is -100 and maxp is 0; without
            // the test on maxp, code 1 would then be given 100.
            const double d = round2(P - 100);
            if (d >= 0.01 || (d <= -0.01 && 0 < maxp && maxp < 100)) {
                upd.bindValue(QStringLiteral(":proc"), round2(maxp - d));
                upd.bindValue(QStringLiteral(":npp"), npp);
                upd.bindValue(QStringLiteral(":usl"), maxusl);
                guarded(upd, sink);
            }
        }
    }

    // Copies the period's costs into two tables, direct ones to RSZATRZ and common ones to RSZATRR
    // with code 100, then adds to RSZATRR the share of each service in every common line. It needs
    // the percentages in RSCHUR to be final.
    void distributeCosts() {
        QSqlQuery ins =
            prepareQuery(db, QStringLiteral("insert into RSZATRZ(npp,usl,kosg,kodst,kodmat,summa,vol) "
                                            "values(:npp,:usl,:kosg,:kodst,:kodmat,:summa,:vol)"));
        QSqlQuery insr =
            prepareQuery(db, QStringLiteral("insert into RSZATRR(npp,usl,kosg,kodst,kodmat,summa,vol) "
                                            "values(:npp,:usl,:kosg,:kodst,:kodmat,:summa,:vol)"));
        // Both cost queries must offer the same column names, kodzp, sumz and kolm among them, and
        // take both dates. The target decides which table is filled.
        auto insertFrom = [&](QSqlQuery& target, const QString& sql) {
            QSqlQuery q = open(db, sql, {{"fd1", fd1}, {"fd2", fd2}});
            while (q.next()) {
                target.bindValue(QStringLiteral(":npp"), npp);
                target.bindValue(QStringLiteral(":usl"), q.value(QStringLiteral("kodzp")));
                target.bindValue(QStringLiteral(":kosg"), q.value(QStringLiteral("kosg")));
                target.bindValue(QStringLiteral(":kodst"), q.value(QStringLiteral("kodst")));
                target.bindValue(QStringLiteral(":kodmat"), q.value(QStringLiteral("kodmat")));
                target.bindValue(QStringLiteral(":summa"), q.value(QStringLiteral("sumz")));
                target.bindValue(QStringLiteral(":vol"), q.value(QStringLiteral("kolm")));
                guarded(target, sink);
            }
        };
        // Direct costs.
        insertFrom(ins, QStringLiteral(
                            "select usl.kodzp,z.kosg,z.kodst,kodmat,sum(z.vol) as kolm, sum(z.summa) as sumz "
                            "from zatr1c z left join spruslc usl on z.usl=usl.kodusl where z.fd>=:fd1 and "
                            "z.fd<=:fd2 and usl.kodzp>0 and usl.kodzp<100 and z.kvd=4 group by "
                            "usl.kodzp,z.kosg,z.kodst,kodmat"));
        // Common costs.
        insertFrom(insr,
                   QStringLiteral(
                       "select usl.kodzp,z.kosg,z.kodst,kodmat,sum(z.vol) as kolm, sum(z.summa) as sumz "
                       "from zatr1c z left join spruslc usl on z.usl=usl.kodusl where z.fd>=:fd1 and "
                       "z.fd<=:fd2 and usl.kodzp=100 and z.kvd=4 group by usl.kodzp,z.kosg,z.kodst,kodmat"));

        // Distribute every common line, in key order, over the services in code order.
        QSqlQuery lines = open(db,
                               QStringLiteral("select z.* from rszatrr z where z.npp=:npp and z.usl=100 "
                                              "order by z.kosg,z.kodst,z.kodmat"),
                               {{"npp", npp}});
        // Both updates add to what is stored and name their amount :summa, even the one for vol,
        // so that the residue function can bind either of them. The usl and the three cost codes
        // pick out the row of one service within one common line.
        QSqlQuery updS = prepareQuery(
            db, QStringLiteral("update RSZATRR set summa=summa+:summa where npp=:npp and usl=:usl "
                               "and kosg=:kosg and kodst=:kodst and kodmat=:kodmat"));
        QSqlQuery updV =
            prepareQuery(db, QStringLiteral("update RSZATRR set vol=vol+:summa where npp=:npp and usl=:usl "
                                            "and kosg=:kosg and kodst=:kodst and kodmat=:kodmat"));
        // The loop inserts into the table it reads from; the condition usl=100 in its query keeps
        // the new service rows from being taken as common lines.
        while (lines.next()) {
            const double S = lines.value(QStringLiteral("summa")).toDouble();
            const double V = lines.value(QStringLiteral("vol")).toDouble();
            const QVariant kosg = lines.value(QStringLiteral("kosg"));
            const QVariant kodst = lines.value(QStringLiteral("kodst"));
            const QVariant kodmat = lines.value(QStringLiteral("kodmat"));
            // E is the service with the largest percentage, H and J the sums of the rounded shares
            // of money and volume. They start afresh for each line.
            int E = 0;
            double maxp = 0, H = 0, J = 0;
            QSqlQuery services = open(
                db, QStringLiteral("select * from rschur z where z.npp=:npp and z.usl<100 order by z.usl"),
                {{"npp", npp}});
            while (services.next()) {
                const double proc = services.value(QStringLiteral("proc")).toDouble();
                // Passes over services that were given no percentage; a null reads as 0 here.
                if (!(proc >= 0.01))
                    continue;
                const double s = round2(proc * S / 100);
                const double v = round2(proc * V / 100);
                H += s;
                J += v;
                // On a tie the lowest code wins, because the services come in code order and the
                // comparison is strict.
                if (proc > maxp) {
                    E = services.value(QStringLiteral("usl")).toInt();
                    maxp = proc;
                }
                // A service whose share of the sum comes to less than 0.01 gets no row for this
                // line.
                if (s >= 0.01) {
                    insr.bindValue(QStringLiteral(":npp"), npp);
                    insr.bindValue(QStringLiteral(":usl"), services.value(QStringLiteral("usl")));
                    insr.bindValue(QStringLiteral(":kosg"), kosg);
                    insr.bindValue(QStringLiteral(":kodst"), kodst);
                    insr.bindValue(QStringLiteral(":kodmat"), kodmat);
                    insr.bindValue(QStringLiteral(":summa"), s);
                    insr.bindValue(QStringLiteral(":vol"), v);
                    guarded(insr, sink);
                }
            }
            // E is still 0 when no service has a percentage. The line then keeps only its row with
            // code 100.
            if (E > 0) {
                auto residue = [&](QSqlQuery& upd, double amount) {
                    upd.bindValue(QStringLiteral(":summa"), amount);
                    upd.bindValue(QStringLiteral(":npp"), npp);
                    upd.bindValue(QStringLiteral(":usl"), E);
                    upd.bindValue(QStringLiteral(":kosg"), kosg);
                    upd.bindValue(QStringLiteral(":kodst"), kodst);
                    upd.bindValue(QStringLiteral(":kodmat"), kodmat);
                    guarded(upd, sink);
                };
                // What rounding left over goes to service E. With S = 0.10 and percentages of
                // 33.34, 33.33 and 33.33 each share is 0.03, so H = 0.09 and r = 0.01, and the
                // first service ends with 0.04. The volume is evened out separately, since its
                // shares round differently.
                const double r = round2(S - H);
                if (r >= 0.01 || r <= -0.01)
                    residue(updS, r);
                const double rv = round2(V - J);
                if (rv >= 0.01 || rv <= -0.01)
                    residue(updV, rv);
            }
        }
    }

    const QSqlDatabase& db;
    const int npp;
    const QDate fd1, fd2;
    MessageSink& sink;
    ReferenceOutcome outcome;
};
} // namespace

ReferenceOutcome runReferenceCalculation(QSqlDatabase db, int npp, const QDate& fd1, const QDate& fd2,
                                         MessageSink& sink) {
    // The transaction covers deleting the old results as well as writing the new ones. An
    // exception from run() skips the commit, while rows reported to the sink do not prevent it.
    TransactionScope tx(db);
    ReferenceOutcome outcome = Reference(db, npp, fd1, fd2, sink).run();
    tx.commit();
    return outcome;
}
