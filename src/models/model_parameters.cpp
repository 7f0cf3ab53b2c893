/*
 * Holds the built-in models' parameter lists as data, so that a registry entry can point to what
 * its model reads. Each list is built once, on the first call, in a static that lives until the
 * program ends, so a pointer taken from the returned reference stays good. The order of the
 * entries carries meaning: an addition belongs where the model first reads it. The units lookup
 * uses none of the lists and works on the table it is handed.
 */
#include "models/model_parameters.h"

#include "params/parameter_table.h"

namespace vantrel {

namespace {
using T = ParameterType;

// Appends one quantity's graph parameters, so the order of the calls is the order of the entries.
// Two prefixes are needed because they can differ: the potential gives P_min and P_max but
// Potential_color and Potential_title.
void AddDrawing(std::vector<ParameterDeclaration>& list, const std::string& quantity, const std::string& prefix,
                const std::string& colorTitlePrefix, bool firstStep) {
    list.push_back({prefix + "_min", T::Float64, "lowest " + quantity + " of its graphs"});
    list.push_back({prefix + "_max", T::Float64, "highest " + quantity + " of its graphs"});
    list.push_back({colorTitlePrefix + "_color", T::Integer32, "colour of the " + quantity + " graphs, &H00BBGGRR"});
    // One time node serves the whole slide, so this entry must appear once; only the current
    // passes true, which puts it between J_color and J_title.
    if (firstStep) list.push_back({"view_at_number", T::Integer16, "time node drawn on the slide"});
    list.push_back({colorTitlePrefix + "_title", T::Text, "legend of the " + quantity + " graphs"});
}
}  // namespace

const std::vector<ParameterDeclaration>& ConductivityParameters() {
    // The lambda lets the list be assembled in steps and still be initialised once: 14 entries
    // written out, then 5 for the current and 4 for each of the other three quantities, 31 in all.
    static const std::vector<ParameterDeclaration> list = [] {
        std::vector<ParameterDeclaration> l = {
            {"x_max", T::Integer32, "last node along the conductor"},
            {"t_max", T::Integer32, "last time node"},
            {"length", T::Float64, "length of the conductor"},
            {"time_length", T::Float64, "time the run covers"},
            {"conductivity", T::Float64, "conductivity along the conductor (doubled over its second quarter)"},
            {"beginning_conductivity", T::Float64, "conductivity at the first node"},
            {"end_conductivity", T::Float64, "conductivity at the last node"},
            {"potential", T::Float64, "potential applied at the end, every time node"},
            {"distributed_charge", T::Float64, "charge at every inner node at the start"},
            {"first_charge", T::Float64, "charge at the first node at the start"},
            {"G_min", T::Float64, "lowest conductivity of its graph"},
            {"G_max", T::Float64, "highest conductivity of its graph"},
            {"G_color", T::Integer32, "colour of the conductivity graph, &H00BBGGRR"},
            {"G_title", T::Text, "legend of the conductivity graph"},
        };
        AddDrawing(l, "current", "J", "J", true);
        AddDrawing(l, "charge", "Q", "Q", false);
        AddDrawing(l, "field", "E", "E", false);
        AddDrawing(l, "potential", "P", "Potential", false);
        return l;
    }();
    return list;
}

const std::vector<ParameterDeclaration>& TwoBodiesParameters() {
    // sun_color is listed once although TwoBodiesInSpace_Run reads it twice in a row.
    static const std::vector<ParameterDeclaration> list = {
        {"G", T::Float64, "gravitational constant, m^3/(kg s^2)"},
        {"Earth_Sun_Distance", T::Float64, "length that scale_r twips show on the window, m"},
        {"MSun", T::Float64, "mass of the centre, kg"},
        {"MEarth", T::Float64, "mass of the Earth, kg (read, not used)"},
        {"tau", T::Float64, "time step, s"},
        {"m", T::Float64, "mass of the body, kg"},
        {"x", T::Float64, "start position x, m"},
        {"y", T::Float64, "start position y, m"},
        {"z", T::Float64, "start position z, m"},
        {"Vx", T::Float64, "start velocity x, m/s"},
        {"Vy", T::Float64, "start velocity y, m/s"},
        {"Vz", T::Float64, "start velocity z, m/s"},
        {"t_max", T::Float64, "time the run covers, s"},
        {"x_center", T::Integer32, "centre on the window, twips from the left"},
        {"y_center", T::Integer32, "centre on the window, twips from the top"},
        {"scale_r", T::Float64, "twips that show Earth_Sun_Distance"},
        {"sun_color", T::Integer32, "colour of the centre, &H00BBGGRR"},
    };
    return list;
}

const std::vector<ParameterDeclaration>& BeatsParameters() {
    // Only horizontal_nodes sets a range, 10 being below 100000; the other entries keep min and
    // max at 0, which counts as no range.
    static const std::vector<ParameterDeclaration> list = {
        {"fist_graph_position", T::Integer32, "bottom edge of the first graph, twips"},
        {"graph_width", T::Integer32, "width of each graph, twips"},
        {"graph_hight", T::Integer32, "height of each graph, twips"},
        {"y_min", T::Float64, "lowest value of the graphs"},
        {"y_max", T::Float64, "highest value of the graphs"},
        {"graph_distance", T::Integer32, "distance between the graphs, twips"},
        {"graph_color", T::Integer32, "colour of the graphs, &H00BBGGRR"},
        {"horizontal_nodes", T::Integer32, "number of samples, 10 to 100000", 10, 100000},
        {"WG", T::Float64, "frequency of the first harmonic, Hz"},
        {"WB", T::Float64, "frequency of the second harmonic, Hz"},
        {"beats_number", T::Integer32, "periods of the envelope over the samples"},
    };
    return list;
}

// Entries are numbered from 1 to Count(), and a name may occur twice: at entries 3 and 8, the
// units of entry 8 are returned.
std::string UnitsIn(const ParameterTable& table, const std::string& name) {
    // The last entry of the name is the one a read would find.
    for (int k = table.Count(); k >= 1; --k)
        if (table.Name(k) == name) return table.Units(k);
    // An unknown name or an empty table ends here with an empty string, not an error.
    return {};
}

}  // namespace vantrel
