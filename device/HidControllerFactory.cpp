/*
 * Returns the simulated dimmer with Faults parsed when Simulate is set, otherwise the hidapi
 * controller.
 */
#include "HidapiController.h"
#include "SimulatedController.h"
#include "dmLX751.h"

#include <memory>
#include <string>

std::unique_ptr<THidController> CreateHidController(bool Simulate, const std::string& Faults) {
    if (Simulate) return std::make_unique<TSimulatedController>(ParseDimmerFaults(Faults));
    return std::make_unique<THidapiController>();
}
