/*
 * Translates one Jet SQL statement into SQLite SQL, together with what a recordset needs to know
 * about it. The statement is tokenized at once, then a recursive-descent parser reads the tokens
 * from left to right and builds the SQL text as it goes, without a syntax tree. Expressions return
 * their SQL with a few flags that steer date comparisons, column names and the test for a
 * single-table SELECT. Hidden columns are collected during parsing and inserted last. Constructs
 * with no translation raise an error.
 */
#include "platform/dao/JetTranslator.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <system_error>

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/JetLexer.h"
#include "platform/dao/SqlNames.h"

namespace dao {

namespace {

using detail::Token;
using detail::TokenKind;

// Words that end an expression or a name: never read as a column or alias.
constexpr std::array kReserved {
    "ALL", "AND", "AS", "ASC", "BETWEEN", "BY", "DESC", "DISTINCT", "DISTINCTROW", "EXISTS", "FROM",
    "FULL", "GROUP", "HAVING", "IMP", "IN", "INNER", "INTO", "IS", "JOIN", "LEFT", "LIKE", "MOD",
    "NOT", "NULL", "ON", "OR", "ORDER", "OUTER", "PERCENT", "RIGHT", "SELECT", "SET", "TOP", "UNION",
    "VALUES", "WHERE", "XOR", "EQV",
};

// Selects how call_sql() writes a call: IIf and Nz become SQL expressions of their own, the others
// a call of the named SQLite function. Aggregate also lets the call take "*" and marks the result
// as aggregate.
enum class FunctionForm { Plain, Aggregate, IIf, Nz, NoArgumentsAllowed };

// One row of the function table. The argument limits are inclusive, and `sqlite` is empty for the
// forms that call_sql() writes out itself.
struct JetFunction {
    const char* jet;
    const char* sqlite;
    int min_args;
    int max_args;
    FunctionForm form;
};

// The functions stored queries use, run with VB's rules by the functions
// registered on every connection (see JetFunctions.cpp).
constexpr JetFunction kFunctions[] = {
    { "COUNT", "COUNT", 1, 1, FunctionForm::Aggregate },
    { "SUM", "SUM", 1, 1, FunctionForm::Aggregate },
    { "AVG", "AVG", 1, 1, FunctionForm::Aggregate },
    { "MIN", "MIN", 1, 1, FunctionForm::Aggregate },
    { "MAX", "MAX", 1, 1, FunctionForm::Aggregate },
    { "FORMAT", "vb_format", 1, 2, FunctionForm::Plain },
    { "ISDATE", "vb_isdate", 1, 1, FunctionForm::Plain },
    { "CDATE", "vb_cdate", 1, 1, FunctionForm::Plain },
    { "DATEVALUE", "vb_datevalue", 1, 1, FunctionForm::Plain },
    { "NOW", "vb_now", 0, 0, FunctionForm::Plain },
    { "DATE", "vb_date", 0, 0, FunctionForm::Plain },
    { "LEFT", "vb_left", 2, 2, FunctionForm::Plain },
    { "RIGHT", "vb_right", 2, 2, FunctionForm::Plain },
    { "MID", "vb_mid", 2, 3, FunctionForm::Plain },
    { "TRIM", "vb_trim", 1, 1, FunctionForm::Plain },
    { "LTRIM", "vb_ltrim", 1, 1, FunctionForm::Plain },
    { "RTRIM", "vb_rtrim", 1, 1, FunctionForm::Plain },
    { "UCASE", "vb_ucase", 1, 1, FunctionForm::Plain },
    { "LCASE", "vb_lcase", 1, 1, FunctionForm::Plain },
    { "LEN", "vb_len", 1, 1, FunctionForm::Plain },
    { "INSTR", "vb_instr", 2, 3, FunctionForm::Plain },
    { "STRCOMP", "vb_strcomp", 2, 3, FunctionForm::Plain },
    { "VAL", "vb_val", 1, 1, FunctionForm::Plain },
    { "CSTR", "vb_cstr", 1, 1, FunctionForm::Plain },
    { "CLNG", "vb_clng", 1, 1, FunctionForm::Plain },
    { "CINT", "vb_cint", 1, 1, FunctionForm::Plain },
    { "CDBL", "vb_cdbl", 1, 1, FunctionForm::Plain },
    { "YEAR", "vb_year", 1, 1, FunctionForm::Plain },
    { "MONTH", "vb_month", 1, 1, FunctionForm::Plain },
    { "DAY", "vb_day", 1, 1, FunctionForm::Plain },
    { "DATEDIFF", "vb_datediff", 3, 3, FunctionForm::Plain },
    { "DATEADD", "vb_dateadd", 3, 3, FunctionForm::Plain },
    // Stored "MM/DD/YYYY" texts read month first whatever the region: as a
    // date to compare and order by, and shown in a picture.
    { "STOREDDATE", "vb_storeddate", 1, 1, FunctionForm::Plain },
    { "FORMATSTOREDDATE", "vb_formatstoreddate", 2, 2, FunctionForm::Plain },
    { "IIF", "", 3, 3, FunctionForm::IIf },
    { "NZ", "", 1, 2, FunctionForm::Nz },
};

// Compares byte by byte with the C library's toupper, so the bytes of a multi-byte character must
// be equal unless the C locale folds them.
bool equals_word(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_reserved(std::string_view word)
{
    for (const char* r : kReserved)
        if (equals_word(word, r))
            return true;
    return false;
}

const JetFunction* find_function(std::string_view name)
{
    for (const JetFunction& f : kFunctions)
        if (equals_word(name, f.jet))
            return &f;
    return nullptr;
}

// Writes the text as an SQL constant, doubling each single quote: O'Brien becomes 'O''Brien'. The
// lexer has already removed the Jet quotes, so this is where they are put back.
std::string string_literal(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

// True for digits alone, so neither "-1" nor "1.5" counts. ORDER BY uses it to tell a column
// position from an expression, and TOP to accept its count.
bool is_integer_literal(std::string_view sql)
{
    if (sql.empty())
        return false;
    for (char c : sql)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The value of a whole-number literal, or nothing when it does not fit.
template<class Number>
std::optional<Number> whole_number(std::string_view digits)
{
    Number value {};
    // from_chars reports a value too large for the type instead of wrapping it, and the second
    // test makes sure that no characters are left over.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc {} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// A translated piece of expression. Operators come back wrapped in parentheses or in a function
// call, so a piece can be put into a larger one without changing its grouping. `column_ref` marks
// a plain name, which needs no made-up alias, and `aggregate` travels up to the select list.
struct Expr {
    std::string sql;
    bool column_ref { false };
    bool aggregate { false };
    bool date { false }; // a date literal, a date function, or a date moved by a number
};

// The functions whose value is a date.
bool gives_date(const JetFunction& function)
{
    for (const char* name : { "NOW", "DATE", "CDATE", "DATEVALUE", "DATEADD", "STOREDDATE" })
        if (equals_word(function.jet, name))
            return true;
    return false;
}

// One side of a comparison whose other side is a date: every text column
// holds its dates as stored texts, "MM/DD/YYYY", so a text is compared as
// the date it holds read month first, and one that holds none matches
// nothing. Compared as texts, "12/31/2099" would come before "46000" and
// an empty text before every date.
std::string compared_with(const Expr& side, const Expr& other)
{
    // Only a side not known to be a date is wrapped, and only against a date. For d = #12/31/2024#
    // the column goes through vb_comparedasdate and is compared with vb_cdate(45657).
    if (!other.date || side.date)
        return side.sql;
    return "vb_comparedasdate(" + side.sql + ")";
}

struct SelectItem {
    std::string sql;
    std::string alias; // "" when none
    bool star { false };
};

// One ORDER BY key; ascending unless DESC was read.
struct OrderTerm {
    Expr expr;
    bool descending { false };
};

// What select_core() learns about one SELECT, apart from its SQL. `single_table` is the table name
// read last, so it means something only when `table_count` is 1 and `has_join` is false.
struct CoreInfo {
    std::vector<SelectItem> items;
    bool distinct { false };
    bool grouped { false };
    bool aggregate { false };
    int table_count { 0 };
    bool has_join { false };
    std::string single_table;
    std::optional<TopClause> top;
};

// Holds the parsing state of one statement. The counters and the hidden columns are never reset,
// so an object serves for one run() only.
class Translator {
public:
    Translator(std::string_view jet, TranslateOptions options)
        : m_jet(jet)
        , m_tokens(detail::tokenize_jet(jet))
        , m_options(options)
    {
    }

    JetTranslation run()
    {
        JetTranslation result;
        const Token& first = peek();
        if (first.kind != TokenKind::Word)
            fail_statement();
        // The first word picks the reader, and each reader fills in the statement kind and the
        // SQL.
        if (is("SELECT"))
            select_statement(result);
        else if (is("INSERT"))
            insert_statement(result);
        else if (is("UPDATE"))
            update_statement(result);
        else if (is("DELETE"))
            delete_statement(result);
        else if (is("DROP"))
            drop_statement(result);
        else if (is("CREATE"))
            create_statement(result);
        else if (is("TRANSFORM") || is("PARAMETERS") || is("ALTER") || is("PROCEDURE"))
            unsupported(upper(first.text));
        else
            fail_statement();
        // One closing semicolon is optional. Anything after it, such as a second statement, is
        // refused.
        accept(";");
        if (peek().kind != TokenKind::End)
            detail::raise(errc::kCharactersAfterEnd, "Characters found after end of SQL statement.");
        // Taken at the end, when all parameter marks have been read.
        result.parameter_count = m_parameters;
        return result;
    }

private:
    // --- token helpers -------------------------------------------------------

    const Token& peek(std::size_t ahead = 0) const
    {
        // Looking past the end yields the End token, which the lexer puts last in every list.
        // Lookahead therefore needs no bounds checks of its own.
        const std::size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }

    // Returns the current token and moves on. The reference stays valid because the token list
    // does not change after construction.
    const Token& take() { return m_tokens[std::min(m_pos++, m_tokens.size() - 1)]; }

    bool is(std::string_view word, std::size_t ahead = 0) const
    {
        // Only a Word can be a keyword: [select] in brackets is a name and never matches here.
        const Token& t = peek(ahead);
        return t.kind == TokenKind::Word && equals_word(t.text, word);
    }

    bool is_symbol(std::string_view symbol, std::size_t ahead = 0) const
    {
        const Token& t = peek(ahead);
        return t.kind == TokenKind::Symbol && t.text == symbol;
    }

    // Consumes the token when it matches and leaves the position alone when it does not, so calls
    // can be chained to try alternatives.
    bool accept(std::string_view word_or_symbol)
    {
        if (is(word_or_symbol) || is_symbol(word_or_symbol)) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void expect(std::string_view word_or_symbol, std::string_view context)
    {
        if (!accept(word_or_symbol))
            fail_syntax(std::string("expected ") + std::string(word_or_symbol) + " in " + std::string(context));
    }

    static std::string upper(std::string_view text)
    {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }

    [[noreturn]] void fail_syntax(const std::string& what) const
    {
        // Quotes up to 30 bytes of the original Jet text, starting at the current token. Call it
        // before moving on, or the message points to the wrong place.
        const Token& t = peek();
        const std::string near = t.kind == TokenKind::End ? "the end of the statement"
                                                          : "'" + std::string(m_jet.substr(t.offset, 30)) + "'";
        detail::raise(errc::kSyntaxError, "Syntax error (" + what + ") in query expression near " + near + ".");
    }

    [[noreturn]] void fail_statement() const
    {
        detail::raise(errc::kInvalidStatement,
            "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
    }

    [[noreturn]] static void unsupported(const std::string& construct)
    {
        detail::raise(errc::kNotSupported, "The Jet SQL construct " + construct + " is not supported by this database layer.");
    }

    // A table, column or alias name: a word that is not reserved, or [bracketed].
    bool at_name() const
    {
        const Token& t = peek();
        // A reserved word still works as a name when it is written in brackets.
        return t.kind == TokenKind::Bracketed || (t.kind == TokenKind::Word && !is_reserved(t.text));
    }

    std::string name(std::string_view context)
    {
        if (!at_name())
            fail_syntax(std::string("expected a name in ") + std::string(context));
        return take().text;
    }

    // --- expressions ---------------------------------------------------------

    // Binding powers, VB's order: Or < And < Not < comparisons < & < + - <
    // Mod < \ < * / < unary minus < ^.
    enum Power { kOr = 1, kAnd = 2, kNot = 3, kCompare = 4, kConcat = 5, kAdd = 6, kMod = 7, kIntDiv = 8, kMul = 9, kNegate = 10, kPow = 11 };

    // For operators with two operands: the result is no plain column, and it is an aggregate if
    // either side is one. The date flag stays false unless the caller sets it.
    static Expr combine(std::string sql, const Expr& a, const Expr& b)
    {
        return { std::move(sql), false, a.aggregate || b.aggregate };
    }

    // Each open parenthesis, prefix operator and subquery nests the reading
    // one call deeper. Stored reports nest a handful of levels; a text that
    // nests far deeper is refused as bad syntax before it exhausts the stack.
    static constexpr int kMaxNesting = 200;

    class NestingScope {
    public:
        explicit NestingScope(Translator& translator)
            : m_translator(translator)
        {
            // The test comes before the increment: when it throws, the destructor does not run, so
            // the count must not have changed yet.
            if (m_translator.m_nesting >= kMaxNesting)
                m_translator.fail_syntax("expression nested too deeply");
            ++m_translator.m_nesting;
        }
        ~NestingScope() { --m_translator.m_nesting; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

    private:
        Translator& m_translator;
    };

    // Reads an operand, then keeps extending it with operators that bind at least as tightly as
    // `min_power`. For 1 + 2 * 3 the right side of "+" is read with power 7, which lets "*" (9)
    // in, and the result is vb_add(1, (2 * 3)).
    Expr expression(int min_power = 0)
    {
        const NestingScope scope(*this);
        Expr left = prefix();
        while (true) {
            std::optional<Expr> next = infix(left, min_power);
            if (!next)
                return left;
            left = std::move(*next);
        }
    }

    std::optional<Expr> binary(const Expr& left, int power, int min_power, std::string_view op)
    {
        // Nothing is consumed here, so the caller further out finds the operator still waiting.
        if (power < min_power)
            return std::nullopt;
        ++m_pos;
        // One more than its own power makes the operator group from the left: in 10 - 4 - 3 the
        // right side of the first "-" stops before the second, giving ((10 - 4) - 3).
        const Expr right = expression(power + 1);
        std::string sql;
        // The operators with a vb_ function follow VB's rules; "-", "*", AND and OR are left to
        // SQLite. COLLATE binds tighter than a comparison in SQLite, so it attaches to the right
        // operand and still governs the whole comparison.
        if (op == "+")
            sql = "vb_add(" + left.sql + ", " + right.sql + ")";
        else if (op == "&")
            sql = "vb_concat(" + left.sql + ", " + right.sql + ")";
        else if (op == "/")
            sql = "vb_divide(" + left.sql + ", " + right.sql + ")";
        else if (op == "\\")
            sql = "vb_intdiv(" + left.sql + ", " + right.sql + ")";
        else if (op == "MOD")
            sql = "vb_mod(" + left.sql + ", " + right.sql + ")";
        else if (op == "^")
            sql = "vb_power(" + left.sql + ", " + right.sql + ")";
        else if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=")
            // Jet compares text without regard to case, whatever the operands.
            sql = "(" + compared_with(left, right) + " " + std::string(op) + " " + compared_with(right, left)
                + " COLLATE NOCASE)";
        else
            sql = "(" + left.sql + " " + std::string(op) + " " + right.sql + ")";
        // The difference of two dates is a number of days, so it is not marked as a date, and
        // neither is the sum of two.
        Expr result = combine(std::move(sql), left, right);
        // A date plus or minus a number of days is a date.
        result.date = (op == "+" && left.date != right.date) || (op == "-" && left.date && !right.date);
        return result;
    }

    // Tries to extend `left` by the operator at the current token. Returns nothing when there is
    // no operator or when it binds too loosely, and expression() then ends its loop.
    std::optional<Expr> infix(const Expr& left, int min_power)
    {
        const Token& t = peek();
        if (t.kind == TokenKind::Symbol) {
            const std::string& s = t.text;
            if (s == "=" || s == "<>" || s == "<" || s == ">" || s == "<=" || s == ">=")
                return binary(left, kCompare, min_power, s);
            if (s == "&")
                return binary(left, kConcat, min_power, s);
            if (s == "+" || s == "-")
                return binary(left, kAdd, min_power, s);
            if (s == "\\")
                return binary(left, kIntDiv, min_power, s);
            if (s == "*" || s == "/")
                return binary(left, kMul, min_power, s);
            if (s == "^")
                return binary(left, kPow, min_power, s);
            return std::nullopt;
        }
        if (t.kind != TokenKind::Word)
            return std::nullopt;
        if (is("OR"))
            return binary(left, kOr, min_power, "OR");
        if (is("AND"))
            return binary(left, kAnd, min_power, "AND");
        if (is("MOD"))
            return binary(left, kMod, min_power, "MOD");
        if (is("XOR") || is("EQV") || is("IMP"))
            unsupported("operator " + upper(t.text));
        // LIKE, IN, BETWEEN and IS bind like the comparisons, so they wait here while a tighter
        // operand is being read.
        if (kCompare < min_power)
            return std::nullopt;
        // After an operand, NOT belongs to the operator behind it, as in "a NOT LIKE b". The
        // lookahead keeps any other NOT from being consumed.
        const bool negated = is("NOT") && (is("LIKE", 1) || is("IN", 1) || is("BETWEEN", 1));
        if (negated)
            ++m_pos;
        if (is("LIKE"))
            return like(left, negated);
        if (is("IN"))
            return in_list(left, negated);
        if (is("BETWEEN"))
            return between(left, negated);
        if (is("IS"))
            return is_null(left);
        if (negated)
            fail_syntax("NOT");
        return std::nullopt;
    }

    Expr like(const Expr& left, bool negated)
    {
        ++m_pos;
        // Takes in operators tighter than a comparison, so in a LIKE 'X' & '*' the pattern is the
        // whole concatenation.
        const Expr pattern = expression(kCompare + 1);
        // Jet's wildcards (* ? # [list]) with its case rule, from the VB runtime.
        std::string sql = "vb_like(" + left.sql + ", " + pattern.sql + ")";
        if (negated)
            sql = "(NOT " + sql + ")";
        return combine(std::move(sql), left, pattern);
    }

    Expr in_list(const Expr& left, bool negated)
    {
        ++m_pos;
        expect("(", "IN");
        std::string list;
        bool aggregate = left.aggregate;
        // A subquery supplies the list itself. Its aggregates belong to the subquery and do not
        // mark the outer expression.
        if (is("SELECT")) {
            list = select_body(nullptr);
        } else {
            do {
                const Expr e = expression();
                aggregate = aggregate || e.aggregate;
                list += (list.empty() ? "" : ", ") + e.sql;
            } while (accept(","));
        }
        expect(")", "IN");
        // SQLite takes the collation of IN from the left side, so COLLATE must stand there and not
        // in the list.
        return { "(" + left.sql + " COLLATE NOCASE " + (negated ? "NOT IN (" : "IN (") + list + "))", false, aggregate };
    }

    Expr between(const Expr& left, bool negated)
    {
        ++m_pos;
        // The power stops the lower bound before AND, which binds more loosely. In x BETWEEN 1 AND
        // 5 AND y the first AND separates the bounds and the second joins the conditions.
        const Expr low = expression(kCompare + 1);
        expect("AND", "BETWEEN");
        const Expr high = expression(kCompare + 1);
        // One date among the three makes the others compare as dates.
        const Expr dated { "", false, false, left.date || low.date || high.date };
        return { "(" + compared_with(left, dated) + " COLLATE NOCASE " + (negated ? "NOT BETWEEN " : "BETWEEN ")
                + compared_with(low, dated) + " AND " + compared_with(high, dated) + ")",
            false, left.aggregate || low.aggregate || high.aggregate };
    }

    // Reads IS NULL and IS NOT NULL; any other word after IS is a syntax error.
    Expr is_null(const Expr& left)
    {
        ++m_pos;
        const bool negated = accept("NOT");
        expect("NULL", "IS");
        return { "(" + left.sql + (negated ? " IS NOT NULL)" : " IS NULL)"), false, left.aggregate };
    }

    // Reads what can stand at the start of an expression: a constant, a parameter, a name, a call,
    // a prefix operator or something in parentheses.
    Expr prefix()
    {
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number:
            return { take().text };
        case TokenKind::String:
            return { string_literal(take().text) };
        case TokenKind::Date:
            // The token already holds the serial, so #12/31/2024# becomes vb_cdate(45657). The
            // last flag marks it as a date for compared_with().
            return { "vb_cdate(" + take().text + ")", false, false, true };
        case TokenKind::Param:
            ++m_pos;
            ++m_parameters;
            return { "?" };
        case TokenKind::Bracketed:
            return column();
        case TokenKind::Symbol:
            return prefix_symbol();
        case TokenKind::Word:
            return prefix_word();
        case TokenKind::End:
            break;
        }
        fail_syntax("missing operand");
    }

    Expr prefix_symbol()
    {
        if (accept("(")) {
            if (is("SELECT")) {
                std::string sub = select_body(nullptr);
                expect(")", "a subquery");
                // A subquery comes back without flags: an aggregate inside it does not make the
                // outer SELECT an aggregate.
                return { "(" + sub + ")" };
            }
            Expr inner = expression();
            expect(")", "an expression");
            inner.sql = "(" + inner.sql + ")";
            // A column in parentheses counts as calculated, so without an alias it gets an
            // ExprNNNN name. The aggregate and date flags are kept.
            inner.column_ref = false;
            return inner;
        }
        if (accept("-")) {
            // The power lets "^" in but not "*": -2 ^ 2 becomes (- vb_power(2, 2)), while in -a *
            // b the minus applies to a alone.
            const Expr operand = expression(kNegate);
            // The blank after the minus is needed. True is written as -1, so without it -True
            // would give "--1", and two hyphens begin a comment in SQL.
            return { "(- " + operand.sql + ")", false, operand.aggregate };
        }
        if (accept("+"))
            return expression(kNegate);
        fail_syntax("unexpected '" + peek().text + "'");
    }

    Expr prefix_word()
    {
        const Token& t = peek();
        if (is("TRUE") || is("FALSE")) {
            // VB's True is -1, not 1, so comparisons with stored VB booleans depend on this value.
            const bool truth = is("TRUE");
            ++m_pos;
            return { truth ? "-1" : "0" };
        }
        if (is("NULL")) {
            ++m_pos;
            return { "NULL" };
        }
        if (is("NOT")) {
            ++m_pos;
            // Takes in comparisons but stops before AND: NOT a = b AND c negates the comparison
            // only.
            const Expr operand = expression(kNot);
            return { "(NOT " + operand.sql + ")", false, operand.aggregate };
        }
        if (is("EXISTS")) {
            ++m_pos;
            expect("(", "EXISTS");
            std::string sub = select_body(nullptr);
            expect(")", "EXISTS");
            return { "EXISTS (" + sub + ")" };
        }
        // This must come before the check for reserved words, because Left and Right are both join
        // words and functions. Now and Date also work without parentheses; followed by a point
        // they are table names.
        if (is_symbol("(", 1) || ((is("NOW") || is("DATE")) && !is_symbol(".", 1)))
            return function_call();
        if (is_reserved(t.text))
            fail_syntax("missing operand before " + upper(t.text));
        return column();
    }

    // name, table.name, [a name], [table].[name]
    Expr column()
    {
        std::string sql = detail::quote_name(take().text);
        while (accept(".")) {
            // After a point any word is taken, even a reserved one, so t.Order needs no brackets.
            const Token& part = peek();
            if (part.kind != TokenKind::Word && part.kind != TokenKind::Bracketed)
                fail_syntax("expected a name after '.'");
            sql += "." + detail::quote_name(take().text);
        }
        return { std::move(sql), true, false };
    }

    // Reads the name and the arguments, checks them against the function table and writes the
    // call. An unknown name raises its own error, before the arguments are read.
    Expr function_call()
    {
        const std::string jet_name = take().text;
        const JetFunction* function = find_function(jet_name);
        if (!function)
            detail::raise(errc::kUndefinedFunction, "Undefined function '" + jet_name + "' in expression.");
        std::vector<Expr> args;
        // Without a parenthesis the argument list stays empty, which the count check accepts for
        // Now and Date.
        if (accept("(")) {
            if (function->form == FunctionForm::Aggregate && is_symbol("*")) {
                ++m_pos;
                args.push_back({ "*" });
            } else if (!is_symbol(")")) {
                do
                    args.push_back(expression());
                while (accept(","));
            }
            expect(")", jet_name);
        }
        const int count = static_cast<int>(args.size());
        if (count < function->min_args || count > function->max_args)
            detail::raise(errc::kSyntaxError,
                "Wrong number of arguments used with function '" + jet_name + "' in query expression.");
        // The star was let in for any aggregate above. A text constant holding a star cannot be
        // mistaken for it, since its SQL carries quotes.
        if (args.size() == 1 && args[0].sql == "*" && !equals_word(function->jet, "COUNT"))
            fail_syntax("'*' is only allowed in COUNT(*)");
        bool aggregate = function->form == FunctionForm::Aggregate;
        // A plain function around an aggregate, as in Format(Sum(x)), is an aggregate too.
        for (const Expr& a : args)
            aggregate = aggregate || a.aggregate;
        return { call_sql(*function, args), false, aggregate, gives_date(*function) };
    }

    static std::string call_sql(const JetFunction& function, const std::vector<Expr>& args)
    {
        if (function.form == FunctionForm::IIf)
            // CASE evaluates only the branch taken, as Jet's IIf does; a Null
            // condition takes the false branch.
            return "(CASE WHEN " + args[0].sql + " THEN " + args[1].sql + " ELSE " + args[2].sql + " END)";
        // Nz without a second argument replaces Null with an empty text.
        if (function.form == FunctionForm::Nz)
            return "COALESCE(" + args[0].sql + ", " + (args.size() == 2 ? args[1].sql : std::string("''")) + ")";
        std::string sql = std::string(function.sqlite) + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            sql += (i ? ", " : "") + args[i].sql;
        return sql + ")";
    }

    // --- SELECT --------------------------------------------------------------

    void select_statement(JetTranslation& result)
    {
        // Reads the query, then decides what to tell the recordset. The order matters: the hidden
        // keys are numbered while select_body() runs, and the row id is added after them, which
        // makes it the last column.
        CoreInfo info;
        result.sql = select_body(&info);
        result.kind = StatementKind::Select;
        if (info.top) {
            result.has_top = true;
            result.top = *info.top;
            result.hidden_columns = m_hidden_keys;
        }
        // The table is named only for a plain SELECT from one table. With a join, grouping,
        // aggregate, DISTINCT or UNION, a result row does not stand for one row of a table.
        if (info.table_count == 1 && !info.has_join && !info.grouped && !info.aggregate && !info.distinct
            && !m_compound)
            result.table = info.single_table;
        // An empty table name means that no single row can be identified, so no row id is
        // selected.
        if (m_options.select_rowid && !result.table.empty()) {
            m_hidden_sql += ", rowid AS \"_keldor_rowid\"";
            result.has_rowid = true;
            ++result.hidden_columns;
        }
        // The hidden columns go at the end of the select list, before FROM.
        result.sql.insert(m_select_list_end, m_hidden_sql);
    }

    // A full SELECT with its UNIONs and ORDER BY. `top_info` is null for
    // subqueries, where TOP cannot be honoured.
    std::string select_body(CoreInfo* top_info)
    {
        // The first SELECT decides about TOP and describes the query. Those after a UNION only add
        // their SQL, and their details are dropped.
        CoreInfo first;
        std::string sql = select_core(first, top_info != nullptr);
        bool compound = false;
        while (is("UNION")) {
            ++m_pos;
            compound = true;
            const bool all = accept("ALL");
            CoreInfo other;
            sql += all ? " UNION ALL " : " UNION ";
            // Passing false here refuses TOP and leaves the recorded end of the first select list
            // untouched.
            sql += select_core(other, false);
        }
        if (compound && first.top)
            unsupported("TOP in a UNION query");
        // ORDER BY is read once, after the last UNION, and so applies to the combined rows.
        std::vector<OrderTerm> order;
        if (is("ORDER")) {
            ++m_pos;
            expect("BY", "ORDER BY");
            do {
                OrderTerm term { expression() };
                if (accept("DESC"))
                    term.descending = true;
                else
                    accept("ASC");
                order.push_back(std::move(term));
            } while (accept(","));
        }
        // Must run while the terms can still be compared with the select list. TOP n with ORDER BY
        // becomes no LIMIT, because the rows tied with the n-th are needed; the count travels in
        // the result.
        if (first.top)
            find_top_keys(first, order);
        sql += order_by_sql(order);
        // Without ORDER BY no row ties with another, so the engine may stop
        // at the n-th row instead of reading them all.
        if (first.top && order.empty() && !first.top->percent)
            sql += " LIMIT " + std::to_string(first.top->count);
        // Only the outermost query reports back. A subquery passes null and leaves `m_compound` as
        // it is.
        if (top_info) {
            m_compound = compound;
            *top_info = std::move(first);
        }
        return sql;
    }

    static std::string order_by_sql(const std::vector<OrderTerm>& order)
    {
        if (order.empty())
            return "";
        std::string sql = " ORDER BY ";
        for (std::size_t i = 0; i < order.size(); ++i) {
            sql += (i ? ", " : "") + order[i].expr.sql;
            // Jet sorts text without regard to case; a number names a column.
            if (!is_integer_literal(order[i].expr.sql))
                sql += " COLLATE NOCASE";
            if (order[i].descending)
                sql += " DESC";
        }
        return sql;
    }

    // Finds each ORDER BY key among the selected columns, or adds it as a
    // hidden column, so the recordset can keep the rows tied with the n-th.
    void find_top_keys(CoreInfo& core, const std::vector<OrderTerm>& order)
    {
        TopClause& top = *core.top;
        // How many columns a star stands for is not known here, so with one in the list the index
        // of a later item is unknown as well.
        bool has_star = false;
        for (const SelectItem& item : core.items)
            has_star = has_star || item.star;
        for (const OrderTerm& term : order) {
            std::optional<int> visible;
            if (is_integer_literal(term.expr.sql)) {
                // ORDER BY 2 names the second column, stored as index 1. A number too large for an
                // int is refused.
                const std::optional<int> number = whole_number<int>(term.expr.sql);
                if (!number)
                    fail_syntax("ORDER BY names no such column");
                visible = *number - 1;
            }
            // Compares the generated SQL of the term with that of each item, or with the item's
            // quoted alias. With a star in the list the search is skipped and the key becomes a
            // hidden column.
            for (std::size_t i = 0; !visible && !has_star && i < core.items.size(); ++i) {
                const SelectItem& item = core.items[i];
                if (equals_word(item.sql, term.expr.sql) || (!item.alias.empty()
                        && equals_word(detail::quote_name(item.alias), term.expr.sql)))
                    visible = static_cast<int>(i);
            }
            if (visible) {
                // The flag says which numbering the index uses: false counts the visible columns
                // from 0, true the hidden keys from 0.
                top.keys.push_back({ false, *visible });
                continue;
            }
            // For SELECT TOP 5 Name FROM T ORDER BY Age, Age is added as hidden key 0 and the
            // result reports one hidden column.
            m_hidden_sql += ", " + term.expr.sql + " AS " + detail::quote_name("_keldor_key" + std::to_string(m_hidden_keys));
            top.keys.push_back({ true, m_hidden_keys++ });
        }
    }

    // Reads one SELECT up to HAVING, in the fixed order of its clauses, and leaves UNION and ORDER
    // BY to select_body(). `allow_top` is true only for the first SELECT of the outermost query.
    std::string select_core(CoreInfo& info, bool allow_top)
    {
        expect("SELECT", "SELECT");
        std::string sql = "SELECT ";
        if (accept("DISTINCT")) {
            sql += "DISTINCT ";
            info.distinct = true;
        } else if (accept("DISTINCTROW")) {
            // Rows of one table are distinct already; over a join Jet would
            // drop repeated source rows, which this layer cannot tell apart.
            info.distinct = true;
        } else {
            accept("ALL");
        }
        // TOP leaves no trace in the SQL at this point; select_body() handles it once ORDER BY is
        // known.
        if (is("TOP"))
            info.top = top_clause(allow_top);
        sql += select_list(info);
        // This SELECT stands at the very start of the final SQL, so the length so far is also the
        // position where the hidden columns go in.
        if (allow_top)
            m_select_list_end = sql.size();
        if (is("INTO"))
            unsupported("SELECT ... INTO");
        // FROM is optional, so SELECT 1 + 1 is accepted.
        if (accept("FROM"))
            sql += " FROM " + from_list(info);
        if (accept("WHERE"))
            sql += " WHERE " + expression().sql;
        if (is("GROUP")) {
            ++m_pos;
            expect("BY", "GROUP BY");
            // A grouped row stands for several table rows, so the result names no table. The
            // collation below puts "abc" and "ABC" into one group.
            info.grouped = true;
            std::string list;
            do
                list += (list.empty() ? "" : ", ") + expression().sql + " COLLATE NOCASE";
            while (accept(","));
            sql += " GROUP BY " + list;
        }
        if (accept("HAVING")) {
            // HAVING without GROUP BY treats all rows as one group, so it counts as grouping too.
            info.grouped = true;
            sql += " HAVING " + expression().sql;
        }
        return sql;
    }

    TopClause top_clause(bool allowed)
    {
        ++m_pos;
        if (!allowed)
            unsupported("TOP in a subquery");
        const Token& n = peek();
        // Takes digits alone: "1.5", a parameter or a number too large for a long is refused.
        const std::optional<long> count
            = n.kind == TokenKind::Number && is_integer_literal(n.text) ? whole_number<long>(n.text) : std::nullopt;
        if (!count)
            fail_syntax("TOP needs a whole number");
        take();
        TopClause top;
        top.count = *count;
        // PERCENT changes what the count means, so select_body() writes no LIMIT for it: the
        // number of rows is not known yet.
        top.percent = accept("PERCENT");
        return top;
    }

    std::string select_list(CoreInfo& info)
    {
        std::string sql;
        do {
            SelectItem item = select_item(info);
            sql += (sql.empty() ? "" : ", ") + item.sql;
            // The alias is added to the SQL here, while `item.sql` stays without it, so that
            // find_top_keys() can compare either one.
            if (!item.alias.empty())
                sql += " AS " + detail::quote_name(item.alias);
            info.items.push_back(std::move(item));
        } while (accept(","));
        return sql;
    }

    SelectItem select_item(CoreInfo& info)
    {
        if (accept("*"))
            return { "*", "", true };
        // Looks three tokens ahead for t.*, because column() would take the name and then fail on
        // the star.
        if (at_name() && is_symbol(".", 1) && is_symbol("*", 2)) {
            std::string table = detail::quote_name(take().text);
            m_pos += 2;
            return { table + ".*", "", true };
        }
        const Expr e = expression();
        info.aggregate = info.aggregate || e.aggregate;
        // A plain column keeps its own name. The numbering runs through the whole statement,
        // subqueries included: in SELECT (SELECT Max(x) FROM t) the inner column becomes Expr1000
        // and the outer Expr1001.
        SelectItem item { e.sql, "" };
        if (accept("AS"))
            item.alias = name("an alias");
        else if (!e.column_ref)
            // Jet names an unnamed calculated column Expr1000, Expr1001, ...
            item.alias = "Expr" + std::to_string(1000 + m_unnamed++);
        return item;
    }

    std::string from_list(CoreInfo& info)
    {
        std::string sql = table_reference(info);
        while (accept(",")) {
            // Tables separated by commas form a cross join, so they count as a join too.
            info.has_join = true;
            sql += ", " + table_reference(info);
        }
        return sql;
    }

    // Reads one table and the joins that follow it, from left to right. Nested parentheses come
    // back here through table_primary(), so the nesting limit is applied here as well.
    std::string table_reference(CoreInfo& info)
    {
        const NestingScope scope(*this);
        std::string sql = table_primary(info);
        while (true) {
            std::string join;
            if (accept("INNER"))
                join = " INNER JOIN ";
            else if (accept("LEFT"))
                join = " LEFT JOIN ";
            else if (accept("RIGHT"))
                join = " RIGHT JOIN ";
            else if (is("FULL"))
                unsupported("FULL JOIN");
            else if (!is("JOIN"))
                return sql;
            // An empty `join` means a bare JOIN, which is an inner one. Otherwise OUTER may
            // follow, and JOIN must.
            if (!join.empty())
                accept("OUTER");
            else
                join = " INNER JOIN ";
            expect("JOIN", "a join");
            info.has_join = true;
            sql += join + table_primary(info);
            expect("ON", "a join");
            // The condition ends by itself at the next join word, since infix() knows no operator
            // of that name.
            sql += " ON " + expression().sql;
        }
    }

    std::string table_primary(CoreInfo& info)
    {
        std::string sql;
        if (accept("(")) {
            if (is("SELECT")) {
                info.has_join = true; // a derived table is not updatable
                sql = "(" + select_body(nullptr) + ")";
            } else {
                // Tables inside parentheses are counted in the same `info`, so a join written
                // there is still seen by select_statement().
                sql = "(" + table_reference(info) + ")";
            }
            expect(")", "the FROM clause");
        } else {
            const std::string table = name("the FROM clause");
            // IN after a table name would read from another database file, which has no
            // translation.
            if (is("IN"))
                unsupported("IN <external database>");
            sql = detail::quote_name(table);
            ++info.table_count;
            info.single_table = table;
        }
        // The alias may follow with or without AS. Join words, WHERE and ORDER are reserved, so
        // they are not taken for an alias.
        if (accept("AS") || at_name())
            sql += " AS " + detail::quote_name(name("a table alias"));
        return sql;
    }

    // --- action queries ------------------------------------------------------

    std::string or_ignore() const { return m_options.skip_rule_breaking_rows ? "OR IGNORE " : ""; }

    void insert_statement(JetTranslation& result)
    {
        ++m_pos;
        expect("INTO", "INSERT INTO");
        result.kind = StatementKind::Insert;
        result.table = name("INSERT INTO");
        // With the option set, SQLite's OR IGNORE skips a row that breaks a unique, NOT NULL or
        // CHECK rule and goes on with the next.
        std::string sql = "INSERT " + or_ignore() + "INTO " + detail::quote_name(result.table);
        if (accept("(")) {
            std::string columns;
            do
                columns += (columns.empty() ? "" : ", ") + detail::quote_name(name("the column list"));
            while (accept(","));
            expect(")", "the column list");
            sql += " (" + columns + ")";
        }
        // Either one row of values or the rows of a SELECT; TOP is refused in the latter, as in
        // any inner query.
        if (accept("VALUES")) {
            expect("(", "VALUES");
            std::string values;
            do
                values += (values.empty() ? "" : ", ") + expression().sql;
            while (accept(","));
            expect(")", "VALUES");
            sql += " VALUES (" + values + ")";
        } else if (is("SELECT")) {
            sql += " " + select_body(nullptr);
        } else {
            fail_syntax("expected VALUES or SELECT");
        }
        result.sql = std::move(sql);
    }

    void update_statement(JetTranslation& result)
    {
        ++m_pos;
        result.kind = StatementKind::Update;
        result.table = name("UPDATE");
        // Checked before SET is expected, so that a join gets its own message instead of a plain
        // syntax error.
        if (is("INNER") || is("LEFT") || is("RIGHT") || is("JOIN") || is_symbol(","))
            unsupported("UPDATE over a join");
        expect("SET", "UPDATE");
        std::string sets;
        do {
            std::string target = name("SET");
            // When a point follows, the name just read was the table and is replaced by the
            // column.
            if (accept(".")) // table.column: SQLite names the column alone
                target = name("SET");
            expect("=", "SET");
            // The first "=" is consumed as the assignment. A further one belongs to the value: a =
            // b = c stores the result of comparing b with c.
            sets += (sets.empty() ? "" : ", ") + detail::quote_name(target) + " = " + expression().sql;
        } while (accept(","));
        result.sql = "UPDATE " + or_ignore() + detail::quote_name(result.table) + " SET " + sets;
        if (accept("WHERE"))
            result.sql += " WHERE " + expression().sql;
    }

    // DELETE * FROM t, DELETE t.* FROM t, DELETE col FROM t: Jet names what
    // goes before FROM, but a DELETE always removes whole rows.
    void delete_statement(JetTranslation& result)
    {
        ++m_pos;
        result.kind = StatementKind::Delete;
        while (!is("FROM")) {
            // The End token must stop this loop, because peek() keeps returning it however far the
            // position moves.
            if (peek().kind == TokenKind::End)
                fail_syntax("expected FROM");
            ++m_pos;
        }
        ++m_pos;
        result.table = name("DELETE");
        // A name after the table would be an alias, and the SQL written below has no place for
        // one.
        if (at_name() && !is("WHERE"))
            unsupported("DELETE with a table alias");
        if (is("INNER") || is("LEFT") || is("RIGHT") || is("JOIN") || is_symbol(","))
            unsupported("DELETE over a join");
        result.sql = "DELETE FROM " + detail::quote_name(result.table);
        if (accept("WHERE"))
            result.sql += " WHERE " + expression().sql;
    }

    // DROP TABLE and DROP INDEX are translated; anything else after DROP is refused.
    void drop_statement(JetTranslation& result)
    {
        ++m_pos;
        if (accept("TABLE")) {
            result.kind = StatementKind::DropTable;
            result.table = name("DROP TABLE");
            result.sql = "DROP TABLE " + detail::quote_name(result.table);
            return;
        }
        if (accept("INDEX")) {
            result.kind = StatementKind::DropIndex;
            const std::string index = name("DROP INDEX");
            expect("ON", "DROP INDEX");
            result.table = name("DROP INDEX");
            // SQLite's DROP INDEX takes no ON clause, so the table is reported in the result and
            // left out of the SQL.
            result.sql = "DROP INDEX " + detail::quote_name(index);
            return;
        }
        unsupported("DROP " + upper(peek().text));
    }

    // Reads CREATE [UNIQUE] INDEX name ON table (columns). UNIQUE is taken first, since it stands
    // before INDEX.
    void create_statement(JetTranslation& result)
    {
        ++m_pos;
        const bool unique = accept("UNIQUE");
        if (!accept("INDEX"))
            unsupported("CREATE " + upper(peek().text) + " (tables are made through table definitions)");
        result.kind = StatementKind::CreateIndex;
        const std::string index = name("CREATE INDEX");
        expect("ON", "CREATE INDEX");
        result.table = name("CREATE INDEX");
        expect("(", "CREATE INDEX");
        std::string columns;
        do {
            columns += (columns.empty() ? "" : ", ") + detail::quote_name(name("CREATE INDEX"));
            // ASC is the default and is dropped; DESC is passed on for its column.
            if (accept("DESC"))
                columns += " DESC";
            else
                accept("ASC");
        } while (accept(","));
        expect(")", "CREATE INDEX");
        if (is("WITH"))
            unsupported("CREATE INDEX ... WITH");
        result.sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + detail::quote_name(index) + " ON "
            + detail::quote_name(result.table) + " (" + columns + ")";
    }

    // A view of the caller's text, kept for error messages, so the text must outlive the
    // translator.
    std::string_view m_jet;
    std::vector<Token> m_tokens;
    TranslateOptions m_options;
    std::size_t m_pos { 0 };
    int m_parameters { 0 };
    int m_unnamed { 0 };
    int m_hidden_keys { 0 };
    // Position in the outermost SQL just after its first select list. `m_hidden_sql` goes in there
    // once the rest has been written.
    std::size_t m_select_list_end { 0 };
    std::string m_hidden_sql;
    bool m_compound { false };
    // Depth of the NestingScope objects alive now, shared by expressions and table references.
    int m_nesting { 0 };
};

}

// Each call uses a fresh Translator, so hidden keys, parameters and ExprNNNN names start from zero
// every time.
JetTranslation TranslateJetStatement(std::string_view jet, TranslateOptions options)
{
    return Translator(jet, options).run();
}

// For callers that need the SQL alone, with the default options; the parameter count, TOP details
// and table name are dropped.
std::string TranslateJetSql(std::string_view jet)
{
    return TranslateJetStatement(jet).sql;
}

}
