#include "models/conductivity.h"

#include <algorithm>
#include <cmath>

#include <cstddef>
#include <new>
#include <string>

#include "app/char_constants.h"
#include "app/numbers.h"
#include "models/conductivity_kernel.h"
#include "models/model_context.h"
#include "models/model_parameters.h"
#include "params/parameter_table.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/memory.h"
#include "graphs/graph_layout.h"
#include "run/run_control.h"
#include "graphs/run_record.h"

namespace vantrel {

namespace {

std::uint64_t BytesHeldBy(const std::vector<double>& v) {
    return static_cast<std::uint64_t>(v.capacity()) * sizeof(double);
}

}  // namespace

std::uint64_t ConductivityState::HeldBytes() const {
    std::uint64_t bytes = 0;
    for (const auto* v : {&Conductivity, &Current, &Charge, &Field, &Potential, &BoundaryPotential})
        bytes += BytesHeldBy(*v);
    return bytes;
}

namespace {

[[noreturn]] void RaiseSubscript() {
    throw AppError(err::kSubscriptOutOfRange, "Subscript out of range");
}
[[noreturn]] void RaiseOutOfMemory() {
    throw AppError(err::kOutOfMemory, "Out of memory");
}

// Seven arrays over the nodes (G, J, Q, E, P and the working a and b) and one
// over the time nodes.
constexpr std::uint64_t kNodeArrays = 7;

// Refuses sizes that cannot be held before anything is allocated: a negative
// last index, or more bytes than the run may take. The arrays come first in
// the run's budget, so the whole of it is theirs to take.
void CheckSizes(std::int32_t N, std::int32_t M, std::uint64_t limit) {
    if (N < 0 || M < 0) RaiseSubscript();
    const std::uint64_t nodes = static_cast<std::uint64_t>(N) + 1;
    const std::uint64_t timeNodes = static_cast<std::uint64_t>(M) + 1;
    const std::uint64_t bytes = (kNodeArrays * nodes + timeNodes) * sizeof(double);
    if (bytes > limit) RaiseOutOfMemory();
}

// However the run ends, the budget learns what the arrays hold after it:
// the working a and b go with the run, the others stay with the window.
class ArraysAccount {
public:
    ArraysAccount(MemoryBudget& budget, const ConductivityState& st) : m_budget(budget), m_st(st) {}
    ~ArraysAccount() { m_budget.SetArrays(m_st.HeldBytes()); }
    ArraysAccount(const ArraysAccount&) = delete;
    ArraysAccount& operator=(const ArraysAccount&) = delete;

private:
    MemoryBudget& m_budget;
    const ConductivityState& m_st;
};

// A new array of n zeros. The old one is let go first, so that a run never
// holds the arrays of two runs at once.
void Recreate(std::vector<double>& v, std::size_t n) {
    if (v.capacity() < n) std::vector<double>().swap(v);
    v.assign(n, 0.0);
}

struct DrawingParameters {
    double min, max;
    std::int32_t color;
    std::int32_t view;
    std::string title;
};

// The ranges, colour, slide step and title of a quantity, read at every step
// so that parameters applied during the run reach the next graphs.
DrawingParameters ReadStepDrawing(const ParameterTable& p, const char* min, const char* max,
                                  const char* color, const char* title) {
    DrawingParameters d;
    d.min = p.par_DValueOf(min);
    d.max = p.par_DValueOf(max);
    d.color = p.par_LValueOf(color);
    d.view = p.par_IValueOf("view_at_number");
    d.title = p.par_ValueOf(title);
    return d;
}

void Run(ModelContext& context, ConductivityState& st) {
    const ParameterTable& p = context.params;

    st.XMax = p.par_LValueOf("x_max");
    st.TMax = p.par_LValueOf("t_max");
    st.XLength = p.par_DValueOf("length");
    st.TLength = p.par_DValueOf("time_length");
    const std::int32_t N = st.XMax;
    const std::int32_t M = st.TMax;
    st.Dx = Divide(st.XLength, static_cast<double>(N));
    st.Dt = Divide(st.TLength, static_cast<double>(M));

    CheckSizes(N, M, context.budget.Total());
    context.run.SetTotalSteps(M);
    const auto nodes = static_cast<std::size_t>(N) + 1;
    std::vector<double> a, b;
    const ArraysAccount account(context.budget, st);
    try {
        Recreate(st.Conductivity, nodes);
        Recreate(st.Current, nodes);
        Recreate(st.Charge, nodes);
        Recreate(st.Field, nodes);
        Recreate(st.Potential, nodes);
        a.assign(nodes, 0.0);
        b.assign(nodes, 0.0);
        Recreate(st.BoundaryPotential, static_cast<std::size_t>(M) + 1);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory();
    }
    // What is left of the budget is for the data kept of the run.
    context.budget.SetArrays(st.HeldBytes() + BytesHeldBy(a) + BytesHeldBy(b));
    std::vector<double>& G = st.Conductivity;
    std::vector<double>& J = st.Current;
    std::vector<double>& Q = st.Charge;
    std::vector<double>& E = st.Field;
    std::vector<double>& P = st.Potential;
    std::vector<double>& V = st.BoundaryPotential;

    // The conductivity profile: doubled over the second quarter of the length.
    const double c = p.par_DValueOf("conductivity");
    const double quarter = static_cast<double>(N) / 4;
    const double half = static_cast<double>(N) / 2;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(N); ++i) {
        G[i] = c;
        const double x = static_cast<double>(i);
        if (x > quarter && x < half) G[i] = Checked(G[i] * 2);
    }
    G[1] = p.par_DValueOf("beginning_conductivity");
    G[static_cast<std::size_t>(N)] = p.par_DValueOf("end_conductivity");

    // The same value for every time node: nothing can change the table
    // between the reads, so it is read once (a long run would otherwise
    // spend seconds here before its first poll).
    const double potential = p.par_DValueOf("potential");
    for (std::size_t t = 0; t <= static_cast<std::size_t>(M); ++t) V[t] = potential;

    const double q = p.par_DValueOf("distributed_charge");
    for (std::size_t i = 1; i + 1 <= static_cast<std::size_t>(N); ++i) Q[i] = q;
    Q[1] = p.par_DValueOf("first_charge");
    st.XNode = N > 1 ? N : 1;

    G[0] = G[1];
    if (context.record) {
        // What each graph number stands for, in the order of the tables.
        RunRecord& record = *context.record;
        const struct {
            std::int16_t number;
            const char *symbol, *unitsParameter, *word;
        } quantities[] = {{3, "G", "G_min", "conductivity"}, {0, "J", "J_min", "current"},
                          {1, "Q", "Q_min", "charge"},       {2, "E", "E_min", "field"},
                          {4, "P", "P_min", "potential"}};
        for (const auto& q : quantities)
            record.NameQuantity(q.number, {q.symbol, record.UnitsOf(q.unitsParameter), q.word});
        double largest = 0;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(N); ++i) largest = std::max(largest, std::fabs(G[i]));
        context.record->KeepValue(kLargestConductivity, largest);
    }
    {
        const double min = p.par_DValueOf("G_min");
        const double max = p.par_DValueOf("G_max");
        const std::int32_t color = p.par_LValueOf("G_color");
        const std::string title = p.par_ValueOf("G_title");
        context.layout.OrganizeAndDraw(3, G, min, max, 400, 1800, color, M, M, M, N, title);
    }
    Q[0] = Q[1];
    // The conductivity belongs to every time node of the kept data.
    if (context.record) {
        context.record->BeginTimeSteps(st.Dt, context.record->UnitsOf("time_length"));
        context.record->SetGridStep(st.Dx, context.record->UnitsOf("length"));
    }

    GraphLayout& layout = context.layout;
    const std::string timeUnits = UnitsIn(p, "time_length");
    // A 64-bit counter, so that the loop ends also for the largest M.
    for (std::int64_t step = 1; step <= M; ++step) {
        const auto t = static_cast<std::int32_t>(step);
        st.TimeNode = t;
        // The time node this step computes, for the status line only.
        context.run.SetModelTime(static_cast<double>(step) * st.Dt, timeUnits);
        if (context.run.Exit_Suspend_Step_Stop()) return;

        ConductivityStep(G.data(), J.data(), Q.data(), E.data(), P.data(), a.data(), b.data(),
                         V[static_cast<std::size_t>(t)], st.Dx, st.Dt, N);
        st.XNode = N + 1;

        J[0] = J[1];
        DrawingParameters d = ReadStepDrawing(p, "J_min", "J_max", "J_color", "J_title");
        layout.OrganizeAndDraw(0, J, d.min, d.max, 50, 4700, d.color, t, d.view, M, N, d.title);

        Q[0] = Q[1];
        d = ReadStepDrawing(p, "Q_min", "Q_max", "Q_color", "Q_title");
        layout.OrganizeAndDraw(1, Q, d.min, d.max, 50, 7400, d.color, t, d.view, M, N, d.title);

        E[0] = E[1];
        d = ReadStepDrawing(p, "E_min", "E_max", "E_color", "E_title");
        layout.OrganizeAndDraw(2, E, d.min, d.max, 6500, 6800, d.color, t, d.view, M, N, d.title);

        if (t % 4 == 0 || t == M) {
            d = ReadStepDrawing(p, "P_min", "P_max", "Potential_color", "Potential_title");
            layout.OrganizeAndDraw(4, P, d.min, d.max, 6500, 1800, d.color, t, d.view, M, N, d.title);
        }
    }
}

}  // namespace

namespace {
// What a student can change after a failed run, in plain words. The scheme
// multiplies the charge at every step by 1 - G dt / eps0, which stays within
// -1 and 1 only while dt < 2 eps0 / G: a larger step grows without bound.
std::string FailureAdvice(const AppError& e, const ConductivityState& st, const std::string& timeUnits) {
    const std::string units = timeUnits.empty() ? std::string() : " " + timeUnits;
    if (e.Number() == err::kOverflow) {
        double largest = 0;
        for (double g : st.Conductivity)
            if (std::isfinite(g)) largest = std::max(largest, std::fabs(g));
        const double limit = largest > 0 ? 2 * kEpsilon0 / largest : 0;
        if (limit > 0 && std::isfinite(limit) && st.Dt > limit)
            return "the time step is too large for this conductivity: halve dt. Here dt = time_length / "
                   "t_max = " +
                   GeneralNumber(st.Dt) + units +
                   ", and the charge stays bounded only while dt is below 2\u00b7\u03b50/G = " +
                   GeneralNumber(limit) + units + ": make t_max larger or time_length smaller until it is.";
        return "a value grew too large to hold: make the potential, the charges or the conductivity smaller.";
    }
    if (e.Number() == err::kDivisionByZero)
        return "x_max counts the cells and t_max the time steps: give each a whole number of at least 1.";
    return {};
}
}  // namespace

void OneDimConductivity_Run(ModelContext& context, ConductivityState& state) {
    try {
        Run(context, state);
    } catch (const AppError& e) {
        context.run.NoteFailure(e);
        std::string message = "exception " + std::to_string(e.Number());
        message += kCrLf;
        message += e.Description();
        const std::string advice = FailureAdvice(e, state, UnitsIn(context.params, "time_length"));
        context.desktop.MsgBoxWithWords(message, context.run.FailureWords(advice));
    }
}

}  // namespace vantrel
