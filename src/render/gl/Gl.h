/*
 * Keeps ordinary GL call syntax while the library behind it is opened at run time. One list of
 * names generates the fields of Entries here and the symbol lookups in open(), and a macro per
 * name then turns each call into a jump through its field. The table is shared by the whole
 * process and its fields are null at first, so open() must succeed before the first GL call.
 * Sources that call GL include this header for the macros to take effect.
 */
#pragma once
// OpenGL for the renderer, through libepoxy opened when the first window is made (render::gl::open),
// so that a headless run never maps the library and its thousands of relocations. The GL names the
// renderer calls are routed through libepoxy's own function pointers, found in it by name: a call
// goes where libepoxy sends it, as if the library were linked. A new GL function used by the
// renderer is added to the list below and to the routes under it (the build fails without).
#include <epoxy/gl.h>

// Calls X once per name, so the fields and the lookups cannot drift apart. The names are macros
// themselves, in libepoxy's header and again below, so an X must use its argument only with # or
// ##, which take it unexpanded. Used plainly, glClear would be replaced by its route before X saw
// it.
#define RENDER_GL_FUNCTIONS(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBindBuffer) \
    X(glBindFramebuffer) \
    X(glBindRenderbuffer) \
    X(glBindTexture) \
    X(glBindVertexArray) \
    X(glBlendFuncSeparate) \
    X(glBlitFramebuffer) \
    X(glBufferData) \
    X(glCheckFramebufferStatus) \
    X(glClear) \
    X(glClearColor) \
    X(glCompileShader) \
    X(glCreateProgram) \
    X(glCreateShader) \
    X(glCullFace) \
    X(glDeleteBuffers) \
    X(glDeleteFramebuffers) \
    X(glDeleteProgram) \
    X(glDeleteRenderbuffers) \
    X(glDeleteShader) \
    X(glDeleteTextures) \
    X(glDeleteVertexArrays) \
    X(glDepthFunc) \
    X(glDepthMask) \
    X(glDetachShader) \
    X(glDisable) \
    X(glDrawBuffers) \
    X(glDrawElements) \
    X(glDrawElementsInstanced) \
    X(glEnable) \
    X(glEnableVertexAttribArray) \
    X(glFramebufferRenderbuffer) \
    X(glFramebufferTexture2D) \
    X(glFrontFace) \
    X(glGenBuffers) \
    X(glGenFramebuffers) \
    X(glGenRenderbuffers) \
    X(glGenTextures) \
    X(glGenVertexArrays) \
    X(glGenerateMipmap) \
    X(glGetIntegerv) \
    X(glGetProgramInfoLog) \
    X(glGetProgramiv) \
    X(glGetShaderInfoLog) \
    X(glGetShaderiv) \
    X(glGetString) \
    X(glGetUniformLocation) \
    X(glLinkProgram) \
    X(glPixelStorei) \
    X(glPolygonOffset) \
    X(glReadBuffer) \
    X(glReadPixels) \
    X(glRenderbufferStorage) \
    X(glRenderbufferStorageMultisample) \
    X(glShaderSource) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glUniform1f) \
    X(glUniform1i) \
    X(glUniform2f) \
    X(glUniform3f) \
    X(glUniform4f) \
    X(glUniformMatrix4fv) \
    X(glUseProgram) \
    X(glVertexAttribDivisor) \
    X(glVertexAttribPointer) \
    X(glViewport)

namespace render::gl {

// Where libepoxy keeps its pointer for each function (nullptr until open()).
struct Entries {
// libepoxy exports each function as a pointer variable, epoxy_glClear for glClear, and the field
// holds the address of that variable, not its value. libepoxy rewrites the variable once it has
// resolved the real function, so a copied value could stay at the resolver. decltype only takes
// the type and creates no link-time reference to the library.
#define RENDER_GL_ENTRY(name) decltype(epoxy_##name)* name##_ = nullptr;
    // Expands to one field per listed name, such as glClear_ for glClear. The trailing underscore
    // keeps the field from being a macro name, which the routes below would otherwise replace.
    RENDER_GL_FUNCTIONS(RENDER_GL_ENTRY)
#undef RENDER_GL_ENTRY
};
// Defined in Gl.cpp. open() fills a local table first and assigns it here only when every name was
// found, so a failed open leaves all the fields null.
extern Entries entries;

// Opens libepoxy and finds its pointers, once per process; throws RenderError naming the library or
// the function when it cannot.
void open();
// The version of the current context as libepoxy tells it (33 for 3.3).
int version();

}  // namespace render::gl

#undef glActiveTexture
// The #undef drops the macro from epoxy/gl.h, and the new one dereferences the field to get
// libepoxy's current function pointer, which the call's own parentheses then invoke. A route for a
// name that is not in the list fails to compile because Entries has no such field. A listed name
// without a route keeps libepoxy's macro and refers straight to the library's symbol, which then
// has to be linked.
#define glActiveTexture (*render::gl::entries.glActiveTexture_)
#undef glAttachShader
#define glAttachShader (*render::gl::entries.glAttachShader_)
#undef glBindBuffer
#define glBindBuffer (*render::gl::entries.glBindBuffer_)
#undef glBindFramebuffer
#define glBindFramebuffer (*render::gl::entries.glBindFramebuffer_)
#undef glBindRenderbuffer
#define glBindRenderbuffer (*render::gl::entries.glBindRenderbuffer_)
#undef glBindTexture
#define glBindTexture (*render::gl::entries.glBindTexture_)
#undef glBindVertexArray
#define glBindVertexArray (*render::gl::entries.glBindVertexArray_)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate (*render::gl::entries.glBlendFuncSeparate_)
#undef glBlitFramebuffer
#define glBlitFramebuffer (*render::gl::entries.glBlitFramebuffer_)
#undef glBufferData
#define glBufferData (*render::gl::entries.glBufferData_)
#undef glCheckFramebufferStatus
// Return values pass through unchanged, since the macro yields the function pointer itself and not
// a wrapper around it.
#define glCheckFramebufferStatus (*render::gl::entries.glCheckFramebufferStatus_)
#undef glClear
#define glClear (*render::gl::entries.glClear_)
#undef glClearColor
#define glClearColor (*render::gl::entries.glClearColor_)
#undef glCompileShader
#define glCompileShader (*render::gl::entries.glCompileShader_)
#undef glCreateProgram
#define glCreateProgram (*render::gl::entries.glCreateProgram_)
#undef glCreateShader
#define glCreateShader (*render::gl::entries.glCreateShader_)
#undef glCullFace
#define glCullFace (*render::gl::entries.glCullFace_)
#undef glDeleteBuffers
#define glDeleteBuffers (*render::gl::entries.glDeleteBuffers_)
#undef glDeleteFramebuffers
// Like the other delete calls, this acts on the context that is current, so GL objects must be
// released before their Window is destroyed.
#define glDeleteFramebuffers (*render::gl::entries.glDeleteFramebuffers_)
#undef glDeleteProgram
#define glDeleteProgram (*render::gl::entries.glDeleteProgram_)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers (*render::gl::entries.glDeleteRenderbuffers_)
#undef glDeleteShader
#define glDeleteShader (*render::gl::entries.glDeleteShader_)
#undef glDeleteTextures
#define glDeleteTextures (*render::gl::entries.glDeleteTextures_)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays (*render::gl::entries.glDeleteVertexArrays_)
#undef glDepthFunc
#define glDepthFunc (*render::gl::entries.glDepthFunc_)
#undef glDepthMask
#define glDepthMask (*render::gl::entries.glDepthMask_)
#undef glDetachShader
#define glDetachShader (*render::gl::entries.glDetachShader_)
#undef glDisable
#define glDisable (*render::gl::entries.glDisable_)
#undef glDrawBuffers
#define glDrawBuffers (*render::gl::entries.glDrawBuffers_)
#undef glDrawElements
#define glDrawElements (*render::gl::entries.glDrawElements_)
#undef glDrawElementsInstanced
// The macros take no parameters, so a name is replaced even where no call follows; argument counts
// and types are still checked by the compiler through the pointer's type.
#define glDrawElementsInstanced (*render::gl::entries.glDrawElementsInstanced_)
#undef glEnable
#define glEnable (*render::gl::entries.glEnable_)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray (*render::gl::entries.glEnableVertexAttribArray_)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer (*render::gl::entries.glFramebufferRenderbuffer_)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D (*render::gl::entries.glFramebufferTexture2D_)
#undef glFrontFace
#define glFrontFace (*render::gl::entries.glFrontFace_)
#undef glGenBuffers
#define glGenBuffers (*render::gl::entries.glGenBuffers_)
#undef glGenFramebuffers
#define glGenFramebuffers (*render::gl::entries.glGenFramebuffers_)
#undef glGenRenderbuffers
#define glGenRenderbuffers (*render::gl::entries.glGenRenderbuffers_)
#undef glGenTextures
#define glGenTextures (*render::gl::entries.glGenTextures_)
#undef glGenVertexArrays
#define glGenVertexArrays (*render::gl::entries.glGenVertexArrays_)
#undef glGenerateMipmap
#define glGenerateMipmap (*render::gl::entries.glGenerateMipmap_)
#undef glGetIntegerv
#define glGetIntegerv (*render::gl::entries.glGetIntegerv_)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog (*render::gl::entries.glGetProgramInfoLog_)
#undef glGetProgramiv
#define glGetProgramiv (*render::gl::entries.glGetProgramiv_)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog (*render::gl::entries.glGetShaderInfoLog_)
#undef glGetShaderiv
#define glGetShaderiv (*render::gl::entries.glGetShaderiv_)
#undef glGetString
// Window::glDescription() uses this route, which works there because the Window constructor has
// already run open().
#define glGetString (*render::gl::entries.glGetString_)
#undef glGetUniformLocation
#define glGetUniformLocation (*render::gl::entries.glGetUniformLocation_)
#undef glLinkProgram
#define glLinkProgram (*render::gl::entries.glLinkProgram_)
#undef glPixelStorei
#define glPixelStorei (*render::gl::entries.glPixelStorei_)
#undef glPolygonOffset
#define glPolygonOffset (*render::gl::entries.glPolygonOffset_)
#undef glReadBuffer
#define glReadBuffer (*render::gl::entries.glReadBuffer_)
#undef glReadPixels
#define glReadPixels (*render::gl::entries.glReadPixels_)
#undef glRenderbufferStorage
#define glRenderbufferStorage (*render::gl::entries.glRenderbufferStorage_)
#undef glRenderbufferStorageMultisample
#define glRenderbufferStorageMultisample (*render::gl::entries.glRenderbufferStorageMultisample_)
#undef glShaderSource
#define glShaderSource (*render::gl::entries.glShaderSource_)
#undef glTexImage2D
#define glTexImage2D (*render::gl::entries.glTexImage2D_)
#undef glTexParameteri
#define glTexParameteri (*render::gl::entries.glTexParameteri_)
#undef glUniform1f
#define glUniform1f (*render::gl::entries.glUniform1f_)
#undef glUniform1i
#define glUniform1i (*render::gl::entries.glUniform1i_)
#undef glUniform2f
#define glUniform2f (*render::gl::entries.glUniform2f_)
#undef glUniform3f
#define glUniform3f (*render::gl::entries.glUniform3f_)
#undef glUniform4f
#define glUniform4f (*render::gl::entries.glUniform4f_)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv (*render::gl::entries.glUniformMatrix4fv_)
#undef glUseProgram
#define glUseProgram (*render::gl::entries.glUseProgram_)
#undef glVertexAttribDivisor
#define glVertexAttribDivisor (*render::gl::entries.glVertexAttribDivisor_)
#undef glVertexAttribPointer
#define glVertexAttribPointer (*render::gl::entries.glVertexAttribPointer_)
#undef glViewport
// The name render::gl::entries is written out in full in each route so that it resolves from any
// namespace. Including epoxy/gl.h again later does not undo the routes, because its include guard
// is already set.
#define glViewport (*render::gl::entries.glViewport_)
