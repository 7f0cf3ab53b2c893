/*
 * Writes a small fixed library whose numbers the tests can rely on.
 */
#include "gui/support/conductor_library.h"

#include "gui/support/program_folder.h"

namespace vantrel::test {

std::string WriteSmallConductor(ProgramFolder& folder) {
    // G_color 65280 is 0x00FF00 and J_color 255 is 0x0000FF, the values of kConductivityColour and
    // kCurrentColour, so each pair must change together. Twenty cells over 0.2 m make 0.01 m a
    // cell.
    const std::string parameters =
        " Model ID = ONE DIMENTIONAL CONDUCTIVITY; title = Small conductor; x_max = 20, cells;"
        " t_max = 10, time steps; length = 0.2, m; time_length = 1e-9, s; conductivity = 1e-3, S/m;"
        " beginning_conductivity = 2e-3, S/m; end_conductivity = 5e-4, S/m; potential = 1, V;"
        " distributed_charge = 1e-12, C/m^3; first_charge = 5e-12, C/m^3;"
        " G_min = 0, S/m; G_max = 4e-3, S/m; G_color = 65280; G_title = Conductivity;"
        " J_min = -0.1, A/m^2; J_max = 0.1, A/m^2; J_color = 255; J_title = Current;"
        " Q_min = -1e-11, C/m^3; Q_max = 1e-11, C/m^3; Q_color = 65535; Q_title = Charge;"
        " E_min = -10, V/m; E_max = 10, V/m; E_color = 16711935; E_title = Field;"
        " P_min = 0, V; P_max = 2, V; Potential_color = 16776960; Potential_title = Potential;"
        " view_at_number = 5, time step; ";
    folder.Write("Models/one_dimentional_conductivity/index.htm",
                 ArticleHtml("Conductivity", "Charge in a conductor.", parameters));
    // The problem's block gives only the step to view; the other parameters stand in the model's
    // article alone.
    folder.Write("Models/one_dimentional_conductivity/Problems/small_conductor/index.htm",
                 ArticleHtml("Small conductor", "Twenty cells.", " view_at_number = 5, time step; "));
    // WaitForPage compares the end of the address, so the part before "/Problems" can be left out.
    return "/Problems/small_conductor/index.htm";
}

}  // namespace vantrel::test
