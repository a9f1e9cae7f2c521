#version 300 es
// Shared vertex stage: model and view-projection transform, passing colour and both texture
// channels through; fragment stages apply each texture's own offset/scale (_ST).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aUv0;
layout(location = 3) in vec4 aUv1;

uniform mat4 uModel;
uniform mat4 uViewProjection;

out vec4 vColor;
out vec2 vUv0;
out vec4 vUv1;

void main() {
    vColor = aColor;
    vUv0 = aUv0.xy;
    vUv1 = aUv1;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
