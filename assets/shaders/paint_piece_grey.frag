#version 300 es
// Piece of the selected colour when highlighting is off: a flat grey veil that dissolves like
// the highlighted one.
precision mediump float;

in vec4 vColor;
in vec2 vUv0;
in vec4 vUv1;

uniform sampler2D _DissolveSrc;
uniform vec4 _DissolveSrc_ST;
uniform vec4 _Color;
uniform float _Amount;

out vec4 fragColor;

void main() {
    float edge = texture(_DissolveSrc, vUv0 * 0.5 + _DissolveSrc_ST.zw).r;
    if (edge < 1.0 - _Amount) {
        discard;
    }
    fragColor = vec4(0.62, 0.62, 0.64, 0.75) * vColor * _Color;
}
