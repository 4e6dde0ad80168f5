/*
 * Turns the type library's member list into an interface description, and binds the dispids of
 * five methods to small functions that call the control. The dispatch table is built on top of the
 * description, so the first request for the table also creates the description. One instance of
 * each serves every caller; neither stores a control, because the control is handed to the bound
 * function with each call.
 */
#include "chartcontrol/core/member_bindings.h"

#include "chartcontrol/core/plotvane_ctrl.h"
#include "chartcontrol/core/plotvane_identity.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

namespace automation = platform::automation;
namespace dispid = typelib::dispid;
using automation::CallArgs;
using automation::Variant;

namespace {

automation::ValueType valueType(typelib::VarType type) {
  switch (type) {
    case typelib::VarType::Empty: return automation::ValueType::Empty;
    case typelib::VarType::Short: return automation::ValueType::Short;
    case typelib::VarType::Double: return automation::ValueType::Double;
    case typelib::VarType::String: return automation::ValueType::String;
    case typelib::VarType::Bool: return automation::ValueType::Bool;
    case typelib::VarType::Variant: return automation::ValueType::Variant;
    // Colours, handles, pixel positions and enum values are all declared to callers as Long; the
    // finer distinction of the type library ends here.
    case typelib::VarType::Long:
    case typelib::VarType::Color:
    case typelib::VarType::Handle:
    case typelib::VarType::XPixels:
    case typelib::VarType::YPixels:
    case typelib::VarType::Enum: return automation::ValueType::Long;
  }
  // The switch has no default label, so a compiler that checks enum switches can report a type
  // without a case; such a value ends up here.
  return automation::ValueType::Variant;
}

automation::MemberAccess memberAccess(typelib::MemberKind kind) {
  switch (kind) {
    case typelib::MemberKind::Method: return automation::MemberAccess::Method;
    // The access only tells whether a member can be written; indexed and notifying kinds fold into
    // the plain ones.
    case typelib::MemberKind::ReadOnlyProperty:
    case typelib::MemberKind::ReadOnlyIndexedProperty:
      return automation::MemberAccess::ReadOnlyProperty;
    case typelib::MemberKind::Property:
    case typelib::MemberKind::NotifyProperty:
    case typelib::MemberKind::IndexedProperty: return automation::MemberAccess::Property;
  }
  return automation::MemberAccess::Method;
}

std::vector<automation::MemberSignature> signaturesFromTypeLibrary() {
  std::vector<automation::MemberSignature> signatures;
  for (const typelib::MemberInfo& member : typelib::Members()) {
    automation::MemberSignature signature{
        member.dispid, member.name, memberAccess(member.kind), valueType(member.type), {}};
    // The parameter order must stay that of the type library, because the bound functions read
    // their arguments by position.
    for (const typelib::ParamInfo& param : member.params) {
      signature.params.push_back(valueType(param.type));
    }
    signatures.push_back(std::move(signature));
  }
  return signatures;
}

// Each bound member unpacks its arguments, already of their declared types.

void aboutBox(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.AboutBox(); }

void toJulianDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.ToJulianDate(args.longAt(0), args.longAt(1), args.longAt(2),
                                        args.longAt(3), args.longAt(4), args.longAt(5)));
}

void fromJulianDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.FromJulianDate(args.doubleAt(0)));
}

void enumIndicators(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.EnumIndicators(); }

void enumPriceStyles(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  control.EnumPriceStyles();
}

automation::DispatchTable<CPlotvaneCtrl> makeDispatchTable() {
  automation::DispatchTable<CPlotvaneCtrl> table(PlotvaneInterface(), std::string(kErrorSource));
  table.bindMethod<&aboutBox>(dispid::AboutBox)
      .bindMethod<&toJulianDate>(dispid::ToJulianDate)
      .bindMethod<&fromJulianDate>(dispid::FromJulianDate)
      .bindMethod<&enumIndicators>(dispid::EnumIndicators)
      .bindMethod<&enumPriceStyles>(dispid::EnumPriceStyles);
  return table;
}

}  // namespace

const automation::InterfaceDescription& PlotvaneInterface() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for the dispatch table and other callers.
  static const automation::InterfaceDescription description(signaturesFromTypeLibrary());
  return description;
}

const automation::DispatchTable<CPlotvaneCtrl>& PlotvaneDispatchTable() {
  static const automation::DispatchTable<CPlotvaneCtrl> table = makeDispatchTable();
  return table;
}

}  // namespace plotvane
