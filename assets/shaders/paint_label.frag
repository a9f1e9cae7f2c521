#version 300 es
// Number labels: the digit strip (ten digits side by side); the second coordinate runs from
// 1 to 2 and wraps back into the strip. The vertex colour's alpha is how far its rgb replaces
// the strip's ink (tinted labels).
precision mediump float;

in vec4 vColor;
in vec2 vUv0;
in vec4 vUv1;

uniform sampler2D _MainTex;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    vec2 uv = vec2(vUv0.x, fract(vUv0.y));
    vec4 digit = texture(_MainTex, uv);
    fragColor = vec4(mix(digit.rgb, vColor.rgb, vColor.a), digit.a) * _Color;
}
