#pragma once
// One line of an OpenFOAM solver log (the solver's standard output) as what it says: a step's
// time, a linear solve, a Courant number, a continuity error, a run event... Pure text reading:
// which step a line belongs to is the SolverLogReader's business.
//
// Both release families are read: OpenCFD ("Time = 0.5") and openfoam.org ("Time = 0.5s",
// "PIMPLE: Iteration 2", and the multi-region runner's region name in front of a line). A
// parallel run's "[3] " rank prefix is dropped. Numbers use "." and may have three-digit
// exponents ("4.72e-005", Windows builds).
#include <array>
#include <string_view>

namespace korvane::foam {

struct SolverLogLine {
    enum class Kind {
        Other,
        Banner,             // "Exec   : simpleFoam ...": a run starts
        Time,               // "Time = 0.5" (unit s or CAD dropped): value[0]
        Execution,          // "ExecutionTime = a s  ClockTime = b s": value[0], value[1]
        Courant,            // "Courant Number mean: a max: b"
        InterfaceCourant,   // "Interface Courant Number mean: a max: b"
        Diffusion,          // "Diffusion Number mean: a max: b"
        DeltaT,             // "deltaT = a"
        Solve,              // "<solver>:  Solving for F, Initial residual = ..., ..."
        DiagonalSolve,      // a diagonal solver's line: nothing solved
        DamagedSolve,       // a "Solving for" line that cannot be read whole
        Continuity,         // "time step continuity errors : sum local = a, global = b[, cumulative = c]"
        Bounding,           // "bounding k, min: a max: b average: c"
        PhaseFraction,      // "Phase-1 volume fraction = a  Min(alpha.water) = b  Max(alpha.water) = c"
        MinMax,             // "Min/max T:a b"
        RegionStart,        // "Solving for fluid region X" (or solid)
        PimpleIteration,    // "PIMPLE: iteration N" / "PIMPLE: Iteration N"
        PimpleNotConverged, // "PIMPLE: not converged within N iterations"
        SimpleConverged,    // "SIMPLE solution converged in N iterations"
        End,                // "End"
        ParallelEnd,        // "Finalising parallel run"
        Warning,            // "--> FOAM Warning"
        FatalError,         // "--> FOAM FATAL ERROR"
        FatalIoError,       // "--> FOAM FATAL IO ERROR"
        FloatingPoint,      // "Floating point exception" (the shell's or the signal handler's)
        StackTrace,         // "#0  Foam::error::printStack(...)"
    };
    Kind kind = Kind::Other;
    std::string_view region;  // the region the line names (or its prefix); empty for none
    std::string_view name;    // the field (Solve, Bounding, MinMax), the phase (PhaseFraction),
                              // the phase's field name in "Min(alpha.water)"
    std::string_view text;    // the line without rank prefix and line end (events)
    std::array<double, 3> value{};  // the numbers the kind names
    bool hasCumulative = false;      // Continuity: the cumulative value was printed
    // Solve: the residuals of each component (one for a scalar; 3, 6 or 9 for a block-coupled
    // solve "(a b c)"), and the iterations.
    int components = 0;
    std::array<double, 9> initial{}, final{};
    double iterations = 0;
};

SolverLogLine readSolverLogLine(std::string_view line);

} // namespace korvane::foam
