#pragma once

// Every model record, interface and enumeration in one include.
//
//   #include "models/Models.h"
//   Result<UserCheckoutResult> r = json::Document::decode<UserCheckoutResult>(body);
//   log(models::toString(*r));   // redacted text form
#include "models/core/Link.h"
#include "models/core/TextForm.h"
#include "models/funding/Amount.h"
#include "models/funding/CurrencyConversion.h"
#include "models/funding/FundingInstrument.h"
#include "models/funding/FundingInstrumentKinds.h"
#include "models/funding/FundingOption.h"
#include "models/funding/ModelEnums.h"
#include "models/payload/CheckoutCompleteResult.h"
#include "models/payload/GQLExtensions.h"
#include "models/payload/GQLGenericURL.h"
#include "models/payload/MolvanSessionTokenResponse.h"
#include "models/payload/StartupResponses.h"
#include "models/payload/User.h"
#include "models/payload/UserCheckoutResult.h"
#include "models/session/BankAccount.h"
#include "models/session/Cart.h"
#include "models/session/CheckoutSession.h"
#include "models/session/PaymentContingencies.h"
#include "models/session/ProviderCreditOffer.h"
#include "models/session/ShippingAddress.h"
#include "models/session/ThreeDSKinds.h"
#include "models/session/ThreeDSPaymentCardData.h"
#include "models/session/ThreeDomainSecureContingency.h"
