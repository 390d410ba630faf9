// PostgreSQL through libpqxx. Values travel as text and PostgreSQL casts them to the column
// types of the prepared statement; results come back as text and SqlRow converts on demand.
#include <pqxx/pqxx>

#include <string>
#include <vector>

#include "server/storage/SqlConnection.h"

namespace hr::server {

namespace {

class PostgresConnection final : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) try : conn_(url) {
    } catch (const std::exception& e) {
        // The URL may carry a password, so only the driver's reason is reported.
        throw SqlError(std::string("cannot connect to PostgreSQL: ") + e.what());
    }

    SqlDialect dialect() const override { return SqlDialect::Postgres; }

    std::vector<SqlRow> query(const SqlStatement& statement,
                              std::initializer_list<SqlValue> params) override {
        pqxx::result result = run(statement, params);
        std::vector<SqlRow> rows;
        rows.reserve(result.size());
        for (const auto& r : result) {
            SqlRow row;
            row.values.reserve(r.size());
            for (const auto& field : r) {
                if (field.is_null())
                    row.values.emplace_back(nullptr);
                else
                    row.values.emplace_back(std::string(field.c_str(), field.size()));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    int64_t execute(const SqlStatement& statement, std::initializer_list<SqlValue> params) override {
        return static_cast<int64_t>(run(statement, params).affected_rows());
    }

    void executeScript(const std::string& sql) override {
        ++statementsRun_;
        try {
            if (tx_) {
                tx_->exec(sql);
            } else {
                pqxx::nontransaction tx(conn_);
                tx.exec(sql);
            }
        } catch (const std::exception& e) {
            throw SqlError(std::string("PostgreSQL: ") + e.what());
        }
    }

    void begin() override { tx_ = std::make_unique<pqxx::work>(conn_); }
    void commit() override {
        try {
            tx_->commit();
        } catch (const std::exception& e) {
            tx_.reset();
            throw SqlError(std::string("PostgreSQL commit: ") + e.what());
        }
        tx_.reset();
    }
    void rollback() override {
        if (!tx_) return;
        try {
            tx_->abort();
        } catch (const std::exception&) {
        }
        tx_.reset();
    }

    // Counting statements rather than rows: PostgreSQL's row counts mix rows read with rows
    // changed, and counting more than changed only costs a retry.
    int64_t changeMark() override { return statementsRun_; }
    void savepoint() override { executeScript("SAVEPOINT one_write"); }
    void releaseSavepoint() override { executeScript("RELEASE SAVEPOINT one_write"); }
    void rollbackToSavepoint() override { executeScript("ROLLBACK TO SAVEPOINT one_write"); }

  private:
    pqxx::result run(const SqlStatement& statement, std::initializer_list<SqlValue> params) {
        ++statementsRun_;
        std::string name = "s" + std::to_string(statement.id());
        try {
            if (prepared_.size() <= static_cast<size_t>(statement.id())) prepared_.resize(statement.id() + 1);
            if (!prepared_[statement.id()]) {
                conn_.prepare(name, statement.sql());
                prepared_[statement.id()] = true;
            }
            std::vector<std::string> texts;
            texts.reserve(params.size());
            for (const SqlValue& v : params) {
                if (const auto* i = std::get_if<int64_t>(&v))
                    texts.push_back(std::to_string(*i));
                else if (const auto* s = std::get_if<std::string>(&v))
                    texts.push_back(*s);
                else
                    texts.emplace_back();
            }
            std::vector<const char*> pointers;
            size_t n = 0;
            for (const SqlValue& v : params) {
                pointers.push_back(std::holds_alternative<std::nullptr_t>(v) ? nullptr : texts[n].c_str());
                ++n;
            }
            auto args = pqxx::prepare::make_dynamic_params(pointers);
            if (tx_) return tx_->exec_prepared(name, args);
            pqxx::nontransaction tx(conn_);
            return tx.exec_prepared(name, args);
        } catch (const pqxx::broken_connection& e) {
            prepared_.clear();
            throw SqlError(std::string("PostgreSQL connection lost: ") + e.what());
        } catch (const SqlError&) {
            throw;
        } catch (const std::exception& e) {
            throw SqlError(std::string("PostgreSQL: ") + e.what());
        }
    }

    pqxx::connection conn_;
    std::unique_ptr<pqxx::work> tx_;
    std::vector<bool> prepared_;
    int64_t statementsRun_ = 0;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace hr::server
