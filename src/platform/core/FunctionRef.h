#pragma once
// A non-owning reference to a callable, for a call made before the function taking it returns (the
// callback guard's body). Unlike std::function it never copies the callable, so it never allocates,
// however much the lambda captures. It must not outlive the callable it was made from.
#include <type_traits>
#include <utility>

namespace px {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& fn) noexcept
        : target_(const_cast<void*>(static_cast<const void*>(std::addressof(fn)))),
          call_([](void* target, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

private:
    void* target_;
    R (*call_)(void*, Args...);
};

}  // namespace px
