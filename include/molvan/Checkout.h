#pragma once

// The checkout's C++ entry for a host app: the configuration records, the callbacks' payloads and the
// public entry. (Host code in C, or in a language with a C foreign-function interface, includes
// molvan/mlc.h instead.)
//
//   #include <molvan/Checkout.h>
//
//   auto config = molvan::Config::make(clientID, payToken, "https://shop.example/app", "shop",
//       [](const std::shared_ptr<const molvan::Approval>& a) { ship(a->ecToken()); },
//       [] { backToCart(); },
//       [](const std::shared_ptr<const molvan::ErrorInfo>& e) { show(e->reason().value_or("")); },
//       molvan::Environment::sandbox);
//   config->setOnAuthenticate([](auto answer) { answer(buyerAccessToken(), nullptr); });
//   config->setPresentingViewController(molvan::ui::ViewController::adopt(mainWindow)); // the sheet's host
//   molvan::Checkout::set(config);
//   molvan::Checkout::start(molvan::Experience::native);

#include "config/Approval.h"
#include "config/CorrelationIDs.h"
#include "config/Environment.h"
#include "config/ErrorInfo.h"
#include "entry/Checkout.h"
#include "entry/Config.h"
#include "entry/Experience.h"
#include "entry/ExtendedConfig.h"
#include "entry/QPBQueryBodyConfig.h"
// The presenter a host names in its configuration: ui::ViewController::adopt(its window).
#include "platform/ui/ViewController.h"
