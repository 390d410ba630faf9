// PostgreSQL through libpq in pipeline mode. Values travel as text and PostgreSQL casts them to
// the column types of the prepared statement; results come back as text and SqlRow converts on
// demand.
//
// The server and PostgreSQL are apart by a network (or at least two processes' wake-ups), and
// in a write batch most of the time went into waiting for each statement's answer before the
// next could go. In pipeline mode a statement is sent without waiting: BEGIN goes out with the
// batch's first statement, a write whose outcome nobody reads at once (executeLater) goes out
// with whatever is sent next, and the commit carries them all. Only a statement whose rows or
// count are read waits for an answer, and then for everything sent before it in the same trip.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "server/storage/SqlConnection.h"

namespace hr::server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresConnection final : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The URL may carry a password, so only the driver's reason is reported.
            const std::string reason = conn_ ? PQerrorMessage(conn_) : "out of memory";
            if (conn_) PQfinish(conn_);
            throw SqlError("cannot connect to PostgreSQL: " + reason);
        }
        // Notices (a table that already exists, and the like) are not the server's log's business.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        if (PQenterPipelineMode(conn_) != 1) {
            const std::string reason = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw SqlError("PostgreSQL: cannot enter pipeline mode: " + reason);
        }
    }
    ~PostgresConnection() override { PQfinish(conn_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Postgres; }

    std::vector<SqlRow> query(const SqlStatement& statement,
                              std::initializer_list<SqlValue> params) override {
        Result result = run(statement, params);
        std::vector<SqlRow> rows;
        const int count = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            row.values.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c))
                    row.values.emplace_back(nullptr);
                else
                    row.values.emplace_back(
                        std::string(PQgetvalue(result.get(), r, c),
                                    static_cast<size_t>(PQgetlength(result.get(), r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    int64_t execute(const SqlStatement& statement, std::initializer_list<SqlValue> params) override {
        Result result = run(statement, params);
        const char* count = PQcmdTuples(result.get());
        return *count ? std::stoll(count) : 0;
    }

    void executeLater(const SqlStatement& statement, std::initializer_list<SqlValue> params) override {
        sendPrepared(statement, params);
    }

    void flush() override {
        if (!sent_.empty()) roundTrip();
    }

    void executeScript(const std::string& sql) override {
        // Scripts may hold several statements, which only the simple protocol runs, and that is
        // not available in pipeline mode: the pipeline is emptied and left for the script.
        flush();
        ++statementsRun_;
        if (PQexitPipelineMode(conn_) != 1) throw lost("cannot leave pipeline mode");
        Result result(PQexec(conn_, sql.c_str()));
        const ExecStatusType status = PQresultStatus(result.get());
        const std::string error = PQresultErrorMessage(result.get());
        if (PQenterPipelineMode(conn_) != 1) throw lost("cannot enter pipeline mode");
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw SqlError("PostgreSQL: " + error);
    }

    void begin() override {
        sendText("BEGIN", Sent::Control);
        inTransaction_ = true;
    }
    void commit() override {
        sendText("COMMIT", Sent::Control);
        try {
            roundTrip();
        } catch (const SqlEarlierStatementFailed&) {
            throw;  // the COMMIT was skipped: the transaction is still open, for rollback()
        } catch (...) {
            inTransaction_ = false;
            throw;
        }
        inTransaction_ = false;
    }
    void rollback() override {
        if (!inTransaction_) return;
        inTransaction_ = false;
        try {
            // Whatever is still on its way is thrown away with the transaction.
            sendText("ROLLBACK", Sent::Control);
            roundTrip();
        } catch (const std::exception&) {
        }
    }

    // Counting statements rather than rows: PostgreSQL's row counts mix rows read with rows
    // changed, and counting more than changed only costs a retry.
    int64_t changeMark() override { return statementsRun_; }
    void savepoint() override { sendText("SAVEPOINT one_write", Sent::Control); }
    void releaseSavepoint() override { sendText("RELEASE SAVEPOINT one_write", Sent::Control); }
    void rollbackToSavepoint() override { sendText("ROLLBACK TO SAVEPOINT one_write", Sent::Control); }

  private:
    // What was sent since the last round trip, in order, so that each answer finds its sender.
    enum class Sent { Prepare, Statement, Control };
    struct SentCommand {
        Sent kind;
        int statementId;  // for Prepare
    };

    Result run(const SqlStatement& statement, std::initializer_list<SqlValue> params) {
        sendPrepared(statement, params);
        return roundTrip();
    }

    void sendPrepared(const SqlStatement& statement, std::initializer_list<SqlValue> params) {
        ++statementsRun_;
        const int id = statement.id();
        const std::string name = "s" + std::to_string(id);
        if (prepared_.size() <= static_cast<size_t>(id)) prepared_.resize(static_cast<size_t>(id) + 1);
        if (!prepared_[static_cast<size_t>(id)]) {
            if (PQsendPrepare(conn_, name.c_str(), statement.sql(), 0, nullptr) != 1)
                throw lost("cannot send");
            sent_.push_back({Sent::Prepare, id});
            prepared_[static_cast<size_t>(id)] = true;  // undone below if the prepare fails
        }
        std::vector<std::string> texts;
        texts.reserve(params.size());
        std::vector<const char*> pointers;
        pointers.reserve(params.size());
        for (const SqlValue& v : params) {
            if (const auto* i = std::get_if<int64_t>(&v))
                texts.push_back(std::to_string(*i));
            else if (const auto* s = std::get_if<std::string>(&v))
                texts.push_back(*s);
            else
                texts.emplace_back();
        }
        size_t n = 0;
        for (const SqlValue& v : params) {
            pointers.push_back(std::holds_alternative<std::nullptr_t>(v) ? nullptr : texts[n].c_str());
            ++n;
        }
        if (PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(pointers.size()), pointers.data(),
                                nullptr, nullptr, 0) != 1)
            throw lost("cannot send");
        sent_.push_back({Sent::Statement, id});
    }

    void sendText(const char* sql, Sent kind) {
        if (PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            throw lost("cannot send");
        sent_.push_back({kind, -1});
    }

    // Sends everything queued with a sync and reads every answer; returns the last one. Throws
    // the first failure: SqlError when the last command failed, SqlEarlierStatementFailed when a
    // command before it did (PostgreSQL then skipped the rest, the last one included).
    Result roundTrip() {
        if (PQpipelineSync(conn_) != 1) throw lost("cannot send");
        std::vector<SentCommand> sent;
        sent.swap(sent_);
        Result last;
        std::string firstError;
        bool lastFailed = false;
        for (size_t i = 0; i < sent.size(); ++i) {
            Result result;
            while (PGresult* r = PQgetResult(conn_)) result.reset(r);
            if (!result) throw lost("no answer");
            const ExecStatusType status = PQresultStatus(result.get());
            const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
            if (!ok && sent[i].kind == Sent::Prepare)
                prepared_[static_cast<size_t>(sent[i].statementId)] = false;
            if (!ok && firstError.empty()) {
                firstError = status == PGRES_PIPELINE_ABORTED ? "skipped after an earlier failure"
                                                              : PQresultErrorMessage(result.get());
                lastFailed = i + 1 == sent.size();
            }
            last = std::move(result);
        }
        Result sync(PQgetResult(conn_));
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) throw lost("pipeline out of step");
        if (firstError.empty()) return last;
        const std::string what = "PostgreSQL: " + firstError;
        if (lastFailed) throw SqlError(what);
        throw SqlEarlierStatementFailed(what);
    }

    // A connection that cannot send or is out of step is given up; the caller opens a new one.
    SqlError lost(const char* what) {
        prepared_.clear();
        sent_.clear();
        return SqlError(std::string("PostgreSQL connection lost (") + what + "): " + PQerrorMessage(conn_));
    }

    PGconn* conn_;
    std::vector<SentCommand> sent_;
    std::vector<bool> prepared_;
    bool inTransaction_ = false;
    int64_t statementsRun_ = 0;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace hr::server
